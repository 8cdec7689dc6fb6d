#pragma once
// Moves its widget from inicio to destino. On a widget with a rect the start value sets the
// anchored position and the animation runs on the local position; with doEstadoAtual (and no run
// before that set temRect) it runs on the world position from wherever the widget is. The video
// player drives one from code: it writes new ends into `mover` and enables the component.

#include "ui/tirm_tween_base.h"

namespace ui {

class Tirm_Tween_Move : public TirmTweenBase {
  ESTANTE_COMPONENT(Tirm_Tween_Move)
 public:
  struct Mover {
    bool doEstadoAtual = false;
    platform::Vec3 inicio = {0, 0, 0};
    platform::Vec3 destino = {0, 0, 0};
    float tempo = 1;
    float espera = 0;
    int numeroLoops = 1;
    int tipo = 0;
  };

  Tirm_Tween_Move() : TirmTweenBase({&somInicio, &somFinal, &somDurante}, true) {}

  Mover mover;
  platform::Event TerminouAnim;  // raised at completion; without listeners the end clip plays
  bool temRect = false;
  std::string somInicio, somFinal, somDurante;

  void describe(platform::Fields& f) override;

 protected:
  platform::Task<> run() override;
};

}  // namespace ui
