#pragma once
// The media-type popup: two buttons (0 audio, 1 video), the current one marked, a "show again"
// toggle and a close button. A choice reloads the current screen for video or opens the
// bookshelf for audio. Its design makes it a back layer that closes like its close button.

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace platform {
class Toggle;
}

class EscolhaTipoMidia : public platform::Component {
  ESTANTE_COMPONENT(EscolhaTipoMidia)
 public:
  platform::Toggle* Mostradenovo = nullptr;
  std::vector<platform::Object*> botoes;  // 0 audio, 1 video
  std::vector<std::string> imagens;       // 0 the current choice, 1 the other

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void Escolheu(int tipo);
  void Fechar();
};
