#include "storage/pesquisaSd.h"

#include "core/Prefs.h"
#include "core/chaves.h"
#include "platform/host/device_path.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "storage/busca_obb.h"

namespace {

constexpr double kPausa = 0.2;

// The ids of the module files in the folder; "" when the folder cannot be read or a module
// name holds no id.
std::string ids_na_pasta(const std::string& pasta) {
  const platform::Settings& settings = *platform::Engine::current()->services().settings;
  auto arquivos = platform::files::list_files(platform::device_path(settings, pasta));
  if (!arquivos) {
    platform::log::warn("OBB ::: pasta não encontrada " + pasta);
    return "";
  }
  std::optional<std::string> ids = storage::ids_dos_modulos(*arquivos);
  if (!ids) platform::log::warn("OBB ::: nome de módulo sem id em " + pasta);
  return ids.value_or("");
}

}  // namespace

void pesquisaSd::start() { start_task(veCaminho()); }

platform::Task<> pesquisaSd::veCaminho() {
  co_await platform::seconds(kPausa);
  std::string pasta = storage::pasta_obb(Prefs::GetString(chaves::caminho));
  Prefs::SetString(chaves::caminhoPastas, pasta);
  Prefs::SetString(chaves::obbs, ids_na_pasta(pasta));
  co_await espera2();
}

platform::Task<> pesquisaSd::espera2() {
  co_await platform::seconds(kPausa);
  platform::Engine::current()->scenes().load("telaLogin");
}
