#pragma once
// The media-type opener on the library screens: a label with the current type ("Vídeo" or
// "Áudio") and a button that opens the media-type popup on top of the screen. The first screen
// of the run that carries it asks for the video list.

#include <string>

#include "platform/scene/component.h"

namespace platform {
class Label;
}

class AbreEscolhaMidia : public platform::Component {
  ESTANTE_COMPONENT(AbreEscolhaMidia)
 public:
  std::string TelaEscolha = "EscolhaTipoMidia";  // the popup template
  platform::Label* TextoTroca = nullptr;

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void Troca();
};
