#pragma once
// Fades its widget's drawing (the image, or the raw image with ComponenteImagemCrua) to
// valorFinal over tempo, in scaled time, with no easing and no loops; the end clip is not played.

#include "ui/tirm_tween_base.h"

namespace ui {

class Tirm_Tween_Alpha : public TirmTweenBase {
  ESTANTE_COMPONENT(Tirm_Tween_Alpha)
 public:
  struct Alpha {
    bool doEstadoAtual = false;
    int valorInicial = 0;
    int valorFinal = 1;
    float tempo = 1;
    float espera = 0;
    int tipo = 0;  // kept for the designs; a fade has no easing
    std::string somInicial, somFinal, somDurante;
  };

  Tirm_Tween_Alpha() : TirmTweenBase({&alpha.somInicial, &alpha.somFinal, &alpha.somDurante}, false) {}

  Alpha alpha;
  bool ComponenteImagemCrua = false;

  void describe(platform::Fields& f) override;

 protected:
  platform::Task<> run() override;

 private:
  platform::Widget* faded_widget() const;
};

}  // namespace ui
