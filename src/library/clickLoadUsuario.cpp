/*
 * Stores the tapped lesson and chooses what opens next from the media type. In video mode a folder
 * is passed to the telaLicao script, which stays on the same scene, and a file goes to the video
 * player; otherwise a track list scene loads.
 */
#include "library/clickLoadUsuario.h"

#include "core/Estaticos.h"
#include "core/kit.h"
#include "library/pastas.h"
#include "library/telaLicao.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"

core::Tela clickLoadUsuario::kit() const { return core::Tela(*this); }

void clickLoadUsuario::handlers(platform::Handlers& h) {
  h.add("selecionouUsuario", [this] { selecionouUsuario(); });
}

void clickLoadUsuario::start() {
  const core::Tela tela = kit();
  if (!loading) loading = tela.acha("Loading");
  // A script that is already set skips the camera search; the condition yields null just for that.
  if (platform::Object* camera = scriptPrincipal ? nullptr : tela.acha("Main Camera"))
    scriptPrincipal = camera->get<telaLicao>();
  if (auto* botao = object().get<platform::Button>())
    botao->on_click().add_listener([this] { selecionouUsuario(); });
}

void clickLoadUsuario::selecionouUsuario() {
  kit().grava(chaves::licaoClicada, licao);
  if (Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO) {
    if (!library::e_video(licao)) {
      if (scriptPrincipal) scriptPrincipal->ClicouTrocaPastaVideo(licao);
      return;
    }
    // The player gets the full path: caminho "/a/b" and licao "x.mp4" give "/a/b/x.mp4".
    kit().grava(chaves::nomeAudio, (scriptPrincipal ? scriptPrincipal->caminho : "") + "/" + licao);
    kit().carrega_cena("playerv");
    return;
  }
  core::mostra(loading);
  kit().carrega_cena(kit().le(chaves::prova) == "prova" ? "telaAudiosProva" : "telaAudios");
}
