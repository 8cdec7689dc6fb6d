/*
 * Offsets the object's rotation, starts the sounds, and after the optional wait launches the
 * rotation to destino in the chosen mode.
 */
#include "ui/tirm_tween_rotate.h"

#include <algorithm>

#include "platform/scene/object.h"

namespace ui {

void Tirm_Tween_Rotate::describe(platform::Fields& f) {
  f.record("rotacionar", [this](platform::Fields& r) {
    r.flag("doEstadoAtual", rotacionar.doEstadoAtual);
    r.vec3("inicio", rotacionar.inicio);
    r.vec3("destino", rotacionar.destino);
    r.real("tempo", rotacionar.tempo);
    r.real("espera", rotacionar.espera);
    r.integer("numeroLoops", rotacionar.numeroLoops);
    r.integer("tipo", rotacionar.tipo);
    r.integer("rotatemode", rotacionar.rotatemode);
  });
  f.flag("temRect", temRect);
  f.text("somInicio", somInicio);
  f.text("somFinal", somFinal);
  f.text("somDurante", somDurante);
}

platform::Task<> Tirm_Tween_Rotate::run() {
  platform::Object& o = object();
  if (!rotacionar.doEstadoAtual) {
    // The offset builds on whatever rotation is there: 10 degrees with an inicio of 30 starts at
    // 40, and a second run from 40 would start at 70.
    o.set_local_rotation(o.local_rotation() + rotacionar.inicio);
    if (o.has_rect()) temRect = true;
  }
  start_during_sound();
  tocarSomInicial();
  if (rotacionar.espera > 0) co_await platform::seconds(rotacionar.espera);
  auto s = settings(rotacionar.tempo, rotacionar.tipo, rotacionar.numeroLoops);
  s.on_complete = [this] { tocarSomFinal(); };
  // Clamping keeps the cast inside the four modes: a stored 7 becomes 3 and a stored -1 becomes 0.
  auto mode = static_cast<platform::tween::RotateMode>(std::clamp(rotacionar.rotatemode, 0, 3));
  platform::tween::rotate(o, rotacionar.destino, mode, s);
}

}  // namespace ui
