#pragma once
// The frame clock. Scaled time advances by the real frame time multiplied by the time scale;
// real time ignores the scale. A stepped clock advances by a fixed step per frame, so tests and
// fast scripted runs reach any time instantly.

#include <chrono>
#include <cstdint>

namespace platform {

class Clock {
 public:
  enum class Mode { Real, Stepped };

  explicit Clock(Mode mode = Mode::Real, double step_seconds = 1.0 / 60.0);

  // Advances to the next frame; called once per frame by the frame loop.
  void tick();

  double time() const { return scaled_; }
  double real_time() const { return real_; }
  double delta_time() const { return scaled_delta_; }
  double real_delta_time() const { return real_delta_; }
  std::int64_t frame() const { return frame_; }
  Mode mode() const { return mode_; }
  double step() const { return step_; }

  float time_scale() const { return time_scale_; }
  void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

 private:
  Mode mode_;
  double step_;
  float time_scale_ = 1.0f;
  double scaled_ = 0, real_ = 0, scaled_delta_ = 0, real_delta_ = 0;
  std::int64_t frame_ = 0;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace platform
