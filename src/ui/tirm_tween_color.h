/*
 * Declares a colour tween as plain settings plus a run task, and lends the base the addresses of
 * its three sound strings.
 */
#pragma once
// Animates its image's colour from corInicio to corFinal.

#include "ui/tirm_tween_base.h"

namespace ui {

class Tirm_Tween_Color : public TirmTweenBase {
  ESTANTE_COMPONENT(Tirm_Tween_Color)
 public:
  struct Colors {
    bool doEstadoAtual = false;
    platform::Color corInicio = {1, 1, 1, 1};
    platform::Color corFinal = {0, 0, 1, 1};
    float tempo = 3;
    float espera = 0;
    int numeroLoops = 1;
    int tipo = 0;
  };

  // The base is constructed before these strings, so its constructor may keep their addresses but
  // must not read them.
  Tirm_Tween_Color() : TirmTweenBase({&somInicio, &somFinal, &somDurante}, false) {}

  Colors cor;
  std::string somInicio, somFinal, somDurante;

  void describe(platform::Fields& f) override;

 protected:
  platform::Task<> run() override;
};

}  // namespace ui
