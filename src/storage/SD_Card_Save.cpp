/*
 * Logs what the device offers for storage and, on a press, creates the application's folder on the
 * mount point it finds. ClickDownload runs the probe, which leaves the folder's path in the static
 * caminho; verArquivos lists that folder, so it needs a probe that found a mount point first.
 * Being static, caminho is shared between instances and outlives each of them.
 */
#include "storage/SD_Card_Save.h"

#include "core/estado.h"
#include "core/kit.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/host/permissions.h"
#include "platform/host/settings.h"
#include "platform/scene/engine.h"
#include "storage/candidatos_sd.h"

namespace {

constexpr const char* kPermissaoGravar = "android.permission.WRITE_EXTERNAL_STORAGE";

}  // namespace

void SD_Card_Save::describe(platform::Fields& f) {
  f.object("Load", Load_);
  f.object("BotaoDownload", BotaoDownload_);
}

void SD_Card_Save::handlers(platform::Handlers& h) {
  h.add("ClickDownload", &SD_Card_Save::ClickDownload);
  h.add("verArquivos", &SD_Card_Save::verArquivos);
}

void SD_Card_Save::start() {
  platform::log::info(core::Tela(*this).plataforma().data_folder);
  platform::log::info(core::Tela(*this).plataforma().application_id);
  if (core::permissoes().granted(kPermissaoGravar)) {
    platform::log::info("USUÁRIO JÁ PERMITIU GRAVAR NO SDCARD");
    return;
  }
  platform::log::info("USUÁRIO AINDA NÃO PERMITIU GRAVAR NO SDCARD");
  // The request is only sent; its outcome is not awaited here.
  core::permissoes().request(kPermissaoGravar);
}

void SD_Card_Save::ClickDownload() {
  if (Load_) Load_->set_active(true);
  // The returned mount point is not used: what counts is the folder the probe leaves in caminho.
  // The button is hidden whatever the outcome.
  GetAndroidInternalFilesDir();
  if (BotaoDownload_) BotaoDownload_->set_active(false);
}

void SD_Card_Save::verArquivos() {
  std::optional<std::vector<std::string>> arquivos;
  // An empty caminho leaves the optional unset, so a missing probe and a folder that cannot be
  // listed end in the same error. An empty list is no error and logs no names.
  if (!caminho.empty()) arquivos = platform::files::list_files(caminho);
  if (!arquivos) {
    platform::log::error("SD ::: não foi possível listar a pasta \"" + caminho + "\"");
    return;
  }
  for (const std::string& nome : *arquivos) platform::log::info("name  " + nome);
}

std::string SD_Card_Save::GetAndroidInternalFilesDir() {
  // A static method has no component to build the kit from, hence do_player.
  const platform::Settings& settings = core::Tela::do_player().plataforma();
  if (!settings.android()) return "";
  std::optional<std::string> ponto = storage::primeiro_ponto_de_montagem(settings);
  // Leaves caminho as the previous probe set it.
  if (!ponto) return "";
  platform::log::info("potentialDirectories: " + *ponto);
  platform::log::info(caminho);
  // On the first probe caminho is still "", so the creating branch runs. A repeat on the same
  // mount point finds the folder and only works out the same path again.
  if (!caminho.empty() && platform::files::is_directory(caminho)) {
    platform::log::info("Caminho ja existe: ");
    caminho = storage::pasta_do_aplicativo(settings, *ponto);
  } else {
    platform::log::info("Caminho não existe: criar");
    caminho = storage::pasta_do_aplicativo(settings, *ponto);
    if (!platform::files::create_directories(caminho))
      platform::log::error("SD ::: não foi possível criar " + caminho);
  }
  return *ponto;
}
