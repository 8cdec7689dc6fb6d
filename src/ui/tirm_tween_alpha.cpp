/*
 * Fades one image per run: the start clip, the initial alpha unless doEstadoAtual is set, the
 * during clip's task, the optional delay, then the tween. The run ends once the tween has been
 * started, not when the fade is over.
 */
#include "ui/tirm_tween_alpha.h"

#include "platform/widgets/image.h"

namespace ui {

void Tirm_Tween_Alpha::describe(platform::Fields& f) {
  f.record("alpha", [this](platform::Fields& r) {
    r.flag("doEstadoAtual", alpha.doEstadoAtual);
    r.integer("valorInicial", alpha.valorInicial);
    r.integer("valorFinal", alpha.valorFinal);
    r.real("tempo", alpha.tempo);
    r.real("espera", alpha.espera);
    r.integer("tipo", alpha.tipo);
    r.text("somInicial", alpha.somInicial);
    r.text("somFinal", alpha.somFinal);
    r.text("somDurante", alpha.somDurante);
  });
  f.flag("ComponenteImagemCrua", ComponenteImagemCrua);
}

// Null when the object lacks the chosen kind of image, which is why run() tests the result both
// times.
platform::Widget* Tirm_Tween_Alpha::faded_widget() const {
  if (ComponenteImagemCrua) return object().get<platform::RawImage>();
  return object().get<platform::Image>();
}

platform::Task<> Tirm_Tween_Alpha::run() {
  tocarSomInicial();
  platform::Widget* w = faded_widget();
  if (!alpha.doEstadoAtual && w) w->set_fade_alpha(static_cast<float>(alpha.valorInicial));
  // Started ahead of the delay, so the during clip's own wait overlaps espera instead of following
  // it.
  start_during_sound();
  if (alpha.espera > 0) co_await platform::seconds(alpha.espera);
  // Looked up again because the widget found before the wait may be gone by now.
  if (platform::Widget* target = faded_widget())
    platform::tween::fade(*target, static_cast<float>(alpha.valorFinal),
                          settings(alpha.tempo, platform::tween::kLinear, 1));
}

}  // namespace ui
