#pragma once
// The decorative spectrum of the audio player: bars (scroll bars used as bar graphs) whose
// heights jump to random values every updateIntervalTime seconds while the object is active.
// They do not read the audio. Each bar is an object with a Spectrum behaviour naming its range.

#include <vector>

#include "platform/scene/component.h"

namespace platform {
class Scrollbar;
}

class Spectrum : public platform::Component {
  ESTANTE_COMPONENT(Spectrum)
 public:
  platform::Scrollbar* scrollbar = nullptr;  // the bar; its own object's when the design names none
  float size = 0.5f;
  float minValue = 0;
  float maxValue = 1;

  void describe(platform::Fields& f) override;
  void awake() override;
};

class MusicSpectrumController : public platform::Component {
  ESTANTE_COMPONENT(MusicSpectrumController)
 public:
  std::vector<Spectrum*> spectrumScrollbars;
  float updateIntervalTime = 0.05f;

  void describe(platform::Fields& f) override;
  void start() override;

  platform::Task<> anima();

 private:
  void sorteia();
};
