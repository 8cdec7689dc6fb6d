/*
 * Drives the runs and sounds of the tween components: enabling one, or its IniciaTween handler,
 * starts run() as a task, and run() calls back into the sound methods here. The pointers in clips_
 * lead to strings held outside this base and are read at play time, so names filled in after
 * construction count. The player is made on first need and pumped on each update.
 */
#include "ui/tirm_tween_base.h"

#include <sstream>

#include "platform/host/log.h"
#include "platform/scene/engine.h"

namespace ui {
namespace {

// Seconds as the log shows them: "1.5", not "1.500000".
std::string seconds_text(double s) {
  std::ostringstream out;
  out.precision(7);
  out << s;
  return out.str();
}

}  // namespace

void TirmTweenBase::IniciaTween() { start_task(run()); }

void TirmTweenBase::handlers(platform::Handlers& h) { h.add("IniciaTween", &TirmTweenBase::IniciaTween); }

bool TirmTweenBase::has_clip() const {
  return !clips_.inicial->empty() || !clips_.final_->empty() || !clips_.durante->empty();
}

void TirmTweenBase::ensure_source() {
  // A player set from outside is kept, and a component without clip names gets none, hence the
  // null test in update().
  if (fonteAudio || !has_clip()) return;
  // With no engine the folder is empty, and the default player then uses clip names as they stand.
  fonteAudio = make_sound_source(engine() ? engine()->options().assets_dir : std::string());
}

void TirmTweenBase::start() { ensure_source(); }

void TirmTweenBase::update() {
  if (fonteAudio) fonteAudio->pump();
}

void TirmTweenBase::play(const std::string& clip) {
  if (clip.empty()) return;
  // Not left to start() alone: a clip named after start() would otherwise find no player.
  ensure_source();
  fonteAudio->play_once(clip);
}

void TirmTweenBase::tocarSomInicial() { play(*clips_.inicial); }
void TirmTweenBase::tocarSomFinal() { play(*clips_.final_); }

void TirmTweenBase::start_during_sound() {
  if (!clips_.durante->empty()) start_task(TocarSomDurante());
}

platform::Task<> TirmTweenBase::TocarSomDurante() {
  ensure_source();
  // A clip of 3 seconds gives a wait of 1.5. An unreadable clip has length 0, so the wait is
  // skipped.
  double half = fonteAudio ? fonteAudio->length(*clips_.durante) / 2 : 0;
  if (logs_during_time_) platform::log::info("Tempo:======================== " + seconds_text(half));
  if (half > 0) co_await platform::seconds(half);
  play(*clips_.durante);
}

platform::tween::Settings TirmTweenBase::settings(float tempo, int tipo, int loops) {
  platform::tween::Settings s;
  s.duration = tempo;
  s.curve = tipo;
  s.loops = loops;
  s.loop_kind = platform::tween::LoopKind::Restart;
  return s;
}

}  // namespace ui
