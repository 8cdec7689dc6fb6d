#include "library/clickLoadUsuarioA.h"

#include "core/Prefs.h"
#include "library/telaAudio.h"
#include "library/telaAudioProva.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "service/tela.h"

namespace {

bool e_prova() { return Prefs::GetString("prova") == "prova"; }

}  // namespace

void clickLoadUsuarioA::describe(platform::Fields& f) { f.flag("BloquearAcao", BloquearAcao); }

void clickLoadUsuarioA::handlers(platform::Handlers& h) {
  h.add("selecionouUsuario", [this] { selecionouUsuario(); });
}

void clickLoadUsuarioA::start() {
  if (BloquearAcao) return;
  platform::Engine& engine = *platform::Engine::current();
  if (!loading) loading = engine.find("Loading");
  platform::Object* camera = engine.find("Main Camera");
  if (camera && e_prova() && !scriptPrincipal) scriptPrincipal = camera->get<telaAudioProva>();
  if (camera && !e_prova() && !scriptPrincipal2) scriptPrincipal2 = camera->get<telaAudio>();
  if (auto* botao = object().get<platform::Button>())
    botao->on_click().add_listener([this] { selecionouUsuario(); });
}

void clickLoadUsuarioA::selecionouUsuario() {
  if (BloquearAcao) return;
  Prefs::SetInt("audioClicado", id);
  const std::vector<std::string>* audios = e_prova() ? (scriptPrincipal ? &scriptPrincipal->audios : nullptr)
                                                     : (scriptPrincipal2 ? &scriptPrincipal2->audios : nullptr);
  if (audios && id >= 0 && id < static_cast<std::int32_t>(audios->size()))
    Prefs::SetString("nomeAudio", (*audios)[id]);
  service::mostra(loading);
  service::carrega_cena("player");
}
