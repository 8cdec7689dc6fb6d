#pragma once
// The launch screen: loads the saved records, runs the launch conversions, asks the runtime
// permissions once per installation and shows the introduction unless it was turned off.
// Its continue button is bound to "Clicou" with the "do not show again" toggle as argument
// ({"call": "TelaInicio.Clicou", "arg": "@naoMostraMais"}).

#include "platform/scene/component.h"

class TelaInicio : public platform::Component {
  ESTANTE_COMPONENT(TelaInicio)
 public:
  platform::Object* GOCanvas = nullptr;  // the introduction panel

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  // Writes "Pri" = 1 when naoMostraMais, then loads "SD".
  void Clicou(bool naoMostraMais);
};
