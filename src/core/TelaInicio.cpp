/*
 * Loads the saved records, then runs the launch conversions, requests the permissions and either
 * shows the introduction or goes straight to scene "SD". The choice rests on the stored value Pri,
 * which Clicou sets to 1 when the user ticks the toggle.
 */
#include "core/TelaInicio.h"

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/estado.h"
#include "core/kit.h"
#include "core/lancamento.h"
#include "platform/host/permissions.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/widgets/controls.h"

namespace {
const char* const kPermissoes[] = {
    "android.permission.WRITE_EXTERNAL_STORAGE",
    "android.permission.READ_EXTERNAL_STORAGE",
    "android.permission.CAMERA",
    "android.permission.RECORD_AUDIO",
};
}  // namespace

void TelaInicio::describe(platform::Fields& f) { f.object("GOCanvas", GOCanvas); }

void TelaInicio::handlers(platform::Handlers& h) {
  // The continue button passes the "do not show again" toggle's object ("@naoMostraMais").
  h.add_object("Clicou", [this](platform::Object* toggle) {
    // A missing object, or one without a Toggle, counts as not ticked, so Pri stays as it was.
    auto* t = toggle ? toggle->get<platform::Toggle>() : nullptr;
    Clicou(t && t->is_on());
  });
}

void TelaInicio::start() {
  ControleLivros::LoadSave();
  ControleInfos::LoadSave();
  ControleInfos::LoadSaveDownload();
  core::executar_conversoes_de_lancamento();

  core::Tela kit(*this);
  if (!kit.tem(chaves::Permissoes)) {
    // Asked once per installation, without waiting for the answers.
    for (const char* nome : kPermissoes) core::permissoes().request(nome);
    // Only the presence of this key is tested, so a refused permission is not requested again
    // here.
    kit.grava(chaves::Permissoes, "S");
  }

  const bool pular = kit.le(chaves::Pri) == 1;
  // The panel is switched before the scene load, and an unbound GOCanvas is tolerated.
  if (GOCanvas) GOCanvas->set_active(!pular);
  if (pular) kit.carrega_cena("SD");
}

void TelaInicio::Clicou(bool naoMostraMais) {
  core::Tela kit(*this);
  if (naoMostraMais) kit.grava(chaves::Pri, 1);
  kit.carrega_cena("SD");
}
