/*
 * Puts the object at its start position, waits, and then launches a local or world move whose
 * completion raises an event or plays the end clip.
 */
#include "ui/tirm_tween_move.h"

#include "platform/scene/object.h"

namespace ui {

void Tirm_Tween_Move::describe(platform::Fields& f) {
  f.record("mover", [this](platform::Fields& r) {
    r.flag("doEstadoAtual", mover.doEstadoAtual);
    r.vec3("inicio", mover.inicio);
    r.vec3("destino", mover.destino);
    r.real("tempo", mover.tempo);
    r.real("espera", mover.espera);
    r.integer("numeroLoops", mover.numeroLoops);
    r.integer("tipo", mover.tipo);
  });
  f.event("TerminouAnim", TerminouAnim);
  f.flag("temRect", temRect);
  f.text("somInicio", somInicio);
  f.text("somFinal", somFinal);
  f.text("somDurante", somDurante);
}

platform::Task<> Tirm_Tween_Move::run() {
  platform::Object& o = object();
  if (!mover.doEstadoAtual) {
    if (o.has_rect()) {
      // A rect takes just x and y from inicio, so the z value has no effect on this branch.
      o.set_anchored_position({mover.inicio.x, mover.inicio.y});
      temRect = true;
    } else {
      o.set_world_position(mover.inicio);
    }
  }
  start_during_sound();
  if (mover.espera > 0) co_await platform::seconds(mover.espera);
  auto s = settings(mover.tempo, mover.tipo, mover.numeroLoops);
  // Listeners are checked when the move completes, not when it is launched, so one added on the
  // way still replaces the end clip.
  s.on_complete = [this] {
    if (!TerminouAnim.empty()) TerminouAnim.raise();
    else tocarSomFinal();
  };
  if (temRect) platform::tween::move_local(o, mover.destino, s);
  else platform::tween::move_world(o, mover.destino, s);
  tocarSomInicial();
}

}  // namespace ui
