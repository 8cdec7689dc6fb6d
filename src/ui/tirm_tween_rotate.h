#pragma once
// Turns its widget by inicio (added to its current rotation) and then animates the local
// rotation to destino along rotatemode: 0 the shortest way, 1 the full way even beyond 360
// degrees, 2 adding the angles around the world axes, 3 around the local axes.

#include "ui/tirm_tween_base.h"

namespace ui {

class Tirm_Tween_Rotate : public TirmTweenBase {
  ESTANTE_COMPONENT(Tirm_Tween_Rotate)
 public:
  struct Rotate {
    bool doEstadoAtual = false;
    platform::Vec3 inicio = {0, 0, 0};
    platform::Vec3 destino = {0, 0, 0};
    float tempo = 1;
    float espera = 0;
    int numeroLoops = 1;
    int tipo = 0;
    int rotatemode = 0;
  };

  Tirm_Tween_Rotate() : TirmTweenBase({&somInicio, &somFinal, &somDurante}, true) {}

  Rotate rotacionar;
  bool temRect = false;
  std::string somInicio, somFinal, somDurante;

  void describe(platform::Fields& f) override;

 protected:
  platform::Task<> run() override;
};

}  // namespace ui
