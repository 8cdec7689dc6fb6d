/*
 * Sets the image's starting fill before any wait, requests the sounds, and after the waits hands
 * the move to valorFinal to the tween library.
 */
#include "ui/tirm_tween_fill_amount.h"

#include "platform/widgets/image.h"

namespace ui {

void Tirm_Tween_FillAmount::describe(platform::Fields& f) {
  f.record("fillAmount", [this](platform::Fields& r) {
    r.flag("doEstadoAtual", fillAmount.doEstadoAtual);
    r.integer("valorInicial", fillAmount.valorInicial);
    r.integer("valorFinal", fillAmount.valorFinal);
    r.real("tempo", fillAmount.tempo);
    r.real("espera", fillAmount.espera);
    r.integer("numeroLoops", fillAmount.numeroLoops);
    r.integer("tipo", fillAmount.tipo);
  });
  f.text("somInicio", somInicio);
  f.text("somFinal", somFinal);
  f.text("somDurante", somDurante);
}

platform::Task<> Tirm_Tween_FillAmount::run() {
  auto* image = object().get<platform::Image>();
  if (!fillAmount.doEstadoAtual && image) image->set_fill_amount(static_cast<float>(fillAmount.valorInicial));
  start_during_sound();
  tocarSomInicial();
  if (fillAmount.espera > 0) co_await platform::seconds(fillAmount.espera);
  // This wait adds to espera: with espera at 1, the fill starts to move 3 seconds after run
  // begins.
  co_await platform::seconds(kExtraDelay);
  // The image is looked up again because it may have gone during the waits, which would leave the
  // earlier pointer dangling.
  image = object().get<platform::Image>();
  if (!image) co_return;
  auto s = settings(fillAmount.tempo, fillAmount.tipo, fillAmount.numeroLoops);
  s.on_complete = [this] { tocarSomFinal(); };
  platform::tween::fill(*image, static_cast<float>(fillAmount.valorFinal), s);
}

}  // namespace ui
