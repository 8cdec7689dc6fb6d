/*
 * Passes a tapped track to the player scene through stored keys. The prova key decides which of
 * two screen scripts holds the track list; start finds that script on the camera, and
 * selecionouUsuario reads the name from its audios by position.
 */
#include "library/clickLoadUsuarioA.h"

#include "core/kit.h"
#include "library/telaAudio.h"
#include "library/telaAudioProva.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"

core::Tela clickLoadUsuarioA::kit() const { return core::Tela(*this); }

bool clickLoadUsuarioA::e_prova() const { return kit().le(chaves::prova) == "prova"; }

void clickLoadUsuarioA::describe(platform::Fields& f) { f.flag("BloquearAcao", BloquearAcao); }

void clickLoadUsuarioA::handlers(platform::Handlers& h) {
  h.add("selecionouUsuario", [this] { selecionouUsuario(); });
}

void clickLoadUsuarioA::start() {
  if (BloquearAcao) return;
  const core::Tela tela = kit();
  if (!loading) loading = tela.acha("Loading");
  platform::Object* camera = tela.acha("Main Camera");
  // Only the script of the current mode is looked up; the other pointer stays as it was. e_prova
  // reads the store on every call, so the tap follows the value of that moment.
  if (camera && e_prova() && !scriptPrincipal) scriptPrincipal = camera->get<telaAudioProva>();
  if (camera && !e_prova() && !scriptPrincipal2) scriptPrincipal2 = camera->get<telaAudio>();
  if (auto* botao = object().get<platform::Button>())
    botao->on_click().add_listener([this] { selecionouUsuario(); });
}

void clickLoadUsuarioA::selecionouUsuario() {
  // Tested again although start adds no listener to a blocked button, because the named handler
  // also leads here.
  if (BloquearAcao) return;
  kit().grava(chaves::audioClicado, id);
  const std::vector<std::string>* audios = e_prova() ? (scriptPrincipal ? &scriptPrincipal->audios : nullptr)
                                                     : (scriptPrincipal2 ? &scriptPrincipal2->audios : nullptr);
  // A negative id is refused before the cast to the list's size; with three tracks, 0 to 2 pass.
  if (audios && id >= 0 && id < static_cast<std::int32_t>(audios->size()))
    kit().grava(chaves::nomeAudio, (*audios)[id]);
  core::mostra(loading);
  kit().carrega_cena("player");
}
