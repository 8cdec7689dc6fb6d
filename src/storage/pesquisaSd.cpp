#include "storage/pesquisaSd.h"

#include "core/kit.h"
#include "platform/host/device_path.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "storage/busca_obb.h"

namespace {

constexpr double kPausa = 0.2;

// The ids of the module files in the folder; "" when the folder cannot be read or a module
// name holds no id.
std::string ids_na_pasta(const core::Tela& kit, const std::string& pasta) {
  auto arquivos = platform::files::list_files(platform::device_path(kit.plataforma(), pasta));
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
  const core::Tela kit(*this);
  std::string pasta = storage::pasta_obb(kit.le(chaves::caminho));
  kit.grava(chaves::caminhoPastas, pasta);
  kit.grava(chaves::obbs, ids_na_pasta(kit, pasta));
  co_await espera2();
}

platform::Task<> pesquisaSd::espera2() {
  co_await platform::seconds(kPausa);
  core::Tela(*this).carrega_cena("telaLogin");
}
