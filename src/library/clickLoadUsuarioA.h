#pragma once
// A track button of the track lists: hands its track to the player ("audioClicado" its index,
// "nomeAudio" its name) and opens "player". With BloquearAcao set it does nothing.

#include <cstdint>

#include "platform/scene/component.h"

namespace core {
class Tela;
}

class telaAudio;
class telaAudioProva;

class clickLoadUsuarioA : public platform::Component {
  ESTANTE_COMPONENT(clickLoadUsuarioA)
 public:
  std::int32_t id = 0;  // position of the track in the list, from 0
  bool BloquearAcao = false;
  telaAudioProva* scriptPrincipal = nullptr;  // the open exam track list
  telaAudio* scriptPrincipal2 = nullptr;      // the open lesson track list
  platform::Object* loading = nullptr;        // the object "Loading"

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void selecionouUsuario();

 private:
  core::Tela kit() const;  // the screen kit of this component
  bool e_prova() const;
};
