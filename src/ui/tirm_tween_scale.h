/*
 * Declares a scale tween as plain settings plus a run task, with its sound strings lent to the
 * base by address.
 */
#pragma once
// Scales its widget from inicio to destino.

#include "ui/tirm_tween_base.h"

namespace ui {

class Tirm_Tween_Scale : public TirmTweenBase {
  ESTANTE_COMPONENT(Tirm_Tween_Scale)
 public:
  // With these defaults the object grows from nothing to scale 1 in one second.
  struct Escala {
    bool doEstadoAtual = false;
    platform::Vec3 inicio = {0, 0, 0};
    platform::Vec3 destino = {1, 1, 1};
    float tempo = 1;
    float espera = 0;
    int numeroLoops = 1;
    int tipo = 0;
  };

  Tirm_Tween_Scale() : TirmTweenBase({&somInicio, &somFinal, &somDurante}, true) {}

  Escala escala;
  std::string somInicio, somFinal, somDurante;

  void describe(platform::Fields& f) override;

 protected:
  platform::Task<> run() override;
};

}  // namespace ui
