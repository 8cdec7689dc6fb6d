/*
 * Keeps a widget's colour and fade alpha and asks for a redraw when they change.
 * cross_fade_alpha() only records the fade; update() then advances it frame by frame.
 */
#include "platform/widgets/widget.h"

#include "platform/scene/engine.h"

namespace platform {

void Widget::set_color(Color c) {
  if (c == color_) return;
  color_ = c;
  invalidate_screen();
}

void Widget::set_fade_alpha(float a) {
  // Stops a running fade even if the alpha already matches; otherwise update() would move it
  // again.
  fading_ = false;
  if (a == fade_alpha_) return;
  fade_alpha_ = a;
  invalidate_screen();
}

void Widget::cross_fade_alpha(float target, float duration, FadeClock clock) {
  if (duration <= 0) {
    set_fade_alpha(target);
    return;
  }
  // Starting from the current alpha lets a fade that interrupts another continue without a jump.
  fade_from_ = fade_alpha_;
  fade_to_ = target;
  fade_duration_ = duration;
  fade_elapsed_ = 0;
  fade_real_ = clock == FadeClock::Real;
  fading_ = true;
}

void Widget::describe(Fields& f) {
  f.color("color", color_);
  f.flag("raycast", raycast_target_);
  float alpha = fade_alpha_;
  f.real("alpha", alpha);
  fade_alpha_ = alpha;
}

void Widget::update() {
  if (!fading_) return;
  Engine* e = Engine::current();
  double dt = e ? (fade_real_ ? e->clock().real_delta_time() : e->clock().delta_time()) : 0;
  fade_elapsed_ += static_cast<float>(dt);
  // Clamped so a long frame lands on the target: 0.6 s elapsed of 0.5 gives 1, not 1.2.
  float t = fade_elapsed_ >= fade_duration_ ? 1.f : fade_elapsed_ / fade_duration_;
  fade_alpha_ = lerp(fade_from_, fade_to_, t);
  invalidate_screen();
  if (t >= 1) fading_ = false;
}

}  // namespace platform
