#pragma once
// What the tween components share: a run starts every time the component is enabled; three
// optional sound clips (start, during, end) are played on the component's own audio player,
// which it gets before it plays any of them.

#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/tween/tween.h"
#include "ui/sound_source.h"

namespace ui {

class TirmTweenBase : public platform::Component {
 public:
  // Starts a further run (the enable hook starts one too).
  void IniciaTween();
  void tocarSomInicial();
  void tocarSomFinal();
  // The during-sound task: plays the during clip once, half its length after it starts.
  platform::Task<> TocarSomDurante();

  std::unique_ptr<SoundSource> fonteAudio;

  void update() override;
  void handlers(platform::Handlers& h) override;

 protected:
  struct Clips {
    std::string* inicial;
    std::string* final_;
    std::string* durante;
  };
  TirmTweenBase(Clips clips, bool logs_during_time) : clips_(clips), logs_during_time_(logs_during_time) {}

  // One run, as the member tells it.
  virtual platform::Task<> run() = 0;
  void on_enable() override { IniciaTween(); }
  void start() override;
  void start_during_sound();
  // The settings of an animation of `tempo` seconds, curve `tipo` and `loops` passes.
  static platform::tween::Settings settings(float tempo, int tipo, int loops);

 private:
  bool has_clip() const;
  void ensure_source();
  void play(const std::string& clip);

  Clips clips_;
  bool logs_during_time_;
};

}  // namespace ui
