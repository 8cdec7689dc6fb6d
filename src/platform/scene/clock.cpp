#include "platform/scene/clock.h"

namespace platform {

Clock::Clock(Mode mode, double step_seconds)
    : mode_(mode), step_(step_seconds), last_(std::chrono::steady_clock::now()) {}

void Clock::tick() {
  double dt = step_;
  if (mode_ == Mode::Real) {
    auto now = std::chrono::steady_clock::now();
    dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }
  real_delta_ = dt;
  // A stalled frame (a debugger, a suspended laptop) must not fast-forward every animation;
  // real time stays true to the wall clock.
  scaled_delta_ = (dt > 0.25 ? 0.25 : dt) * time_scale_;
  real_ += real_delta_;
  scaled_ += scaled_delta_;
  ++frame_;
}

}  // namespace platform
