/*
 * Applies the starting scale at once, requests the sounds, and launches the scaling to destino
 * after the optional wait.
 */
#include "ui/tirm_tween_scale.h"

#include "platform/scene/object.h"

namespace ui {

void Tirm_Tween_Scale::describe(platform::Fields& f) {
  f.record("escala", [this](platform::Fields& r) {
    r.flag("doEstadoAtual", escala.doEstadoAtual);
    r.vec3("inicio", escala.inicio);
    r.vec3("destino", escala.destino);
    r.real("tempo", escala.tempo);
    r.real("espera", escala.espera);
    r.integer("numeroLoops", escala.numeroLoops);
    r.integer("tipo", escala.tipo);
  });
  f.text("somInicio", somInicio);
  f.text("somFinal", somFinal);
  f.text("somDurante", somDurante);
}

platform::Task<> Tirm_Tween_Scale::run() {
  platform::Object& o = object();
  // This comes before the wait so that the object already has its starting size while espera runs;
  // with doEstadoAtual it keeps the scale it has.
  if (!escala.doEstadoAtual) o.set_local_scale(escala.inicio);
  start_during_sound();
  tocarSomInicial();
  if (escala.espera > 0) co_await platform::seconds(escala.espera);
  auto s = settings(escala.tempo, escala.tipo, escala.numeroLoops);
  s.on_complete = [this] { tocarSomFinal(); };
  platform::tween::scale(o, escala.destino, s);
}

}  // namespace ui
