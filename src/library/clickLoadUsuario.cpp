#include "library/clickLoadUsuario.h"

#include "core/Estaticos.h"
#include "core/Prefs.h"
#include "library/pastas.h"
#include "library/telaLicao.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "service/tela.h"

void clickLoadUsuario::handlers(platform::Handlers& h) {
  h.add("selecionouUsuario", [this] { selecionouUsuario(); });
}

void clickLoadUsuario::start() {
  platform::Engine& engine = *platform::Engine::current();
  if (!loading) loading = engine.find("Loading");
  if (platform::Object* camera = scriptPrincipal ? nullptr : engine.find("Main Camera"))
    scriptPrincipal = camera->get<telaLicao>();
  if (auto* botao = object().get<platform::Button>())
    botao->on_click().add_listener([this] { selecionouUsuario(); });
}

void clickLoadUsuario::selecionouUsuario() {
  Prefs::SetString("licaoClicada", licao);
  if (Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO) {
    if (!library::e_video(licao)) {
      if (scriptPrincipal) scriptPrincipal->ClicouTrocaPastaVideo(licao);
      return;
    }
    Prefs::SetString("nomeAudio", (scriptPrincipal ? scriptPrincipal->caminho : "") + "/" + licao);
    service::carrega_cena("playerv");
    return;
  }
  service::mostra(loading);
  service::carrega_cena(Prefs::GetString("prova") == "prova" ? "telaAudiosProva" : "telaAudios");
}
