#pragma once
// The simple video player (scene "playerv"), opened by the lessons screen in video mode for the
// file in "nomeAudio". From the Android API level of the device's description it either hands
// the file to the platform's full-screen movie player (27 and above) or plays it in the screen
// with a small pause menu, a seek bar and two-second skips. A description that names no API
// level gives the player in the screen.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace platform {
class Slider;
namespace media {
class VideoSurface;
}
}  // namespace platform

class PlayerVideo : public platform::Component {
  ESTANTE_COMPONENT(PlayerVideo)
 public:
  platform::media::VideoSurface* player = nullptr;  // required
  platform::Object* Menu = nullptr;
  std::vector<platform::Object*> Tempos;  // [0] elapsed, [1] total
  platform::Slider* barra = nullptr;
  std::vector<platform::Object*> Box;
  bool playerLocal = false;

  static constexpr int kNivelNativo = 27;

  PlayerVideo();
  ~PlayerVideo() override;

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void ClicouInt();
  void SoltouBarra();
  void CliqueFuncaoVideo(bool avancar);
  void Volta();
  void tocarVideo();

  platform::Task<> HabilitaMenu(bool v, double tempo);
  platform::Task<> Atualiza();

 protected:
  void on_destroy() override;

 private:
  void escreve_tempo(std::size_t qual, const std::string& texto);
  std::string arquivo_;
  int voltar_ = 0;  // the back action's id
};
