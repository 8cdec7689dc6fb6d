#pragma once
// A control that online mode does without: when it starts in online mode it either goes away
// (`remove`) or stays, not pressable, with "Indisponível no modo OnLine" in `Texto`.

#include <string>

#include "platform/scene/component.h"

namespace platform {
class Label;
}

class TiraSeLoly : public platform::Component {
  ESTANTE_COMPONENT(TiraSeLoly)
 public:
  platform::Label* Texto = nullptr;
  bool remove = false;

  static inline const std::string kIndisponivel = "Indisponível no modo OnLine";

  void describe(platform::Fields& f) override;
  void start() override;
};
