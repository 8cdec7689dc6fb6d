#pragma once
// Animates its image's fill from valorInicial to valorFinal, two seconds after the wait.

#include "ui/tirm_tween_base.h"

namespace ui {

class Tirm_Tween_FillAmount : public TirmTweenBase {
  ESTANTE_COMPONENT(Tirm_Tween_FillAmount)
 public:
  struct FillAmount {
    bool doEstadoAtual = false;
    int valorInicial = 0;
    int valorFinal = 1;
    float tempo = 1;
    float espera = 0;
    int numeroLoops = 1;
    int tipo = 0;
  };
  static constexpr float kExtraDelay = 2;  // seconds after espera, before the fill moves

  Tirm_Tween_FillAmount() : TirmTweenBase({&somInicio, &somFinal, &somDurante}, true) {}

  FillAmount fillAmount;
  std::string somInicio, somFinal, somDurante;

  void describe(platform::Fields& f) override;

 protected:
  platform::Task<> run() override;
};

}  // namespace ui
