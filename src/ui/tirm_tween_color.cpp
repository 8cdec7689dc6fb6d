/*
 * Animates the image's colour to corFinal: the start colour is set unless doEstadoAtual is on, the
 * clips are started, espera is waited out and the tween begins. The end clip hangs on the tween's
 * completion, because the run itself finishes earlier.
 */
#include "ui/tirm_tween_color.h"

#include "platform/widgets/image.h"

namespace ui {

void Tirm_Tween_Color::describe(platform::Fields& f) {
  f.record("cor", [this](platform::Fields& r) {
    r.flag("doEstadoAtual", cor.doEstadoAtual);
    r.color("corInicio", cor.corInicio);
    r.color("corFinal", cor.corFinal);
    r.real("tempo", cor.tempo);
    r.real("espera", cor.espera);
    r.integer("numeroLoops", cor.numeroLoops);
    r.integer("tipo", cor.tipo);
  });
  f.text("somInicio", somInicio);
  f.text("somFinal", somFinal);
  f.text("somDurante", somDurante);
}

platform::Task<> Tirm_Tween_Color::run() {
  auto* image = object().get<platform::Image>();
  if (!cor.doEstadoAtual && image) image->set_color(cor.corInicio);
  start_during_sound();
  tocarSomInicial();
  if (cor.espera > 0) co_await platform::seconds(cor.espera);
  // Fetched again because the image may have gone during the wait; without one the run ends and
  // the end clip is not played.
  image = object().get<platform::Image>();
  if (!image) co_return;
  auto s = settings(cor.tempo, cor.tipo, cor.numeroLoops);
  s.on_complete = [this] { tocarSomFinal(); };
  platform::tween::color(*image, cor.corFinal, s);
}

}  // namespace ui
