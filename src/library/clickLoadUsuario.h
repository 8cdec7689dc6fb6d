#pragma once
// A lesson button of the lessons screen. Audio mode opens the lesson's track list (the exam
// list's when "prova" is "prova"); video mode steps into a folder, or opens a video file (a
// label with "MP4" in any case) in "playerv".

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace core {
class Tela;
}

class telaLicao;

class clickLoadUsuario : public platform::Component {
  ESTANTE_COMPONENT(clickLoadUsuario)
 public:
  std::int32_t id = 0;  // position in the list plus 1
  std::string licao;    // the label
  telaLicao* scriptPrincipal = nullptr;  // on the object "Main Camera"
  platform::Object* loading = nullptr;   // the object "Loading"

  void handlers(platform::Handlers& h) override;
  void start() override;

  void selecionouUsuario();

 private:
  core::Tela kit() const;  // the screen kit of this component
};
