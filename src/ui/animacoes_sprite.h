#pragma once
// A frame-by-frame animation in its widget's raw image: while the widget is shown, every
// TempoAnimacao seconds the next frame of SequenciaImg appears. After the last frame it wraps to
// frame 0 (which then stays for two intervals); without Loop it stops there and raises
// TerminouAnimacao. contador is kept when the widget is hidden and shown again.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/widgets/texture.h"

namespace ui {

class AnimacoesSprite : public platform::Component {
  ESTANTE_COMPONENT(AnimacoesSprite)
 public:
  std::vector<std::string> SequenciaImg;  // pictures below the assets folder
  int contador = 0;
  float TempoAnimacao = 0.1f;
  bool Loop = false;
  platform::Event TerminouAnimacao;

  // Frames given from code replace those of SequenciaImg.
  void set_frames(std::vector<platform::TextureRef> frames) { frames_ = std::move(frames); loaded_ = true; }
  const std::vector<platform::TextureRef>& frames() const { return frames_; }

  void describe(platform::Fields& f) override;

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  platform::Task<> animate();
  void show(int index);
  void load_frames();

  std::vector<platform::TextureRef> frames_;
  bool loaded_ = false;
};

}  // namespace ui
