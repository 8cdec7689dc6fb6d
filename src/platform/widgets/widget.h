#pragma once
// The base of everything drawn and touched. A widget draws itself into its object's screen rect;
// it may take pointer input (taps, holds, drags) when it is a raycast target.

#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/object.h"

namespace platform {

class Renderer;

class Widget : public Component {
 public:
  const Color& color() const { return color_; }
  void set_color(Color c);
  // The drawn opacity is the colour's alpha times the cross-fade alpha.
  float fade_alpha() const { return fade_alpha_; }
  void set_fade_alpha(float a);
  // Fades the drawing's alpha to target over the duration (in scaled time unless real_time).
  enum class FadeClock { Scaled, Real };  // the game clock, or real time (a paused game fades on)
  void cross_fade_alpha(float target, float duration, FadeClock clock = FadeClock::Scaled);
  // Where the alpha is heading: the cross-fade's target while one runs.
  float fade_target() const { return fading_ ? fade_to_ : fade_alpha_; }

  bool raycast_target() const { return raycast_target_; }
  void set_raycast_target(bool on) { raycast_target_ = on; }

  virtual void draw(Renderer&, const Rect&) {}
  // Whether a draw pass should clip this object's children to its rect.
  virtual bool clips_children() const { return false; }

  // Pointer input. A widget that takes the pointer returns true from wants_pointer().
  virtual bool wants_pointer() const { return false; }
  virtual void pointer_down(Vec2) {}
  virtual void pointer_drag(Vec2) {}
  virtual void pointer_up(Vec2, bool /*inside*/) {}
  virtual void pointer_held() {}
  virtual void pointer_cancel() {}
  virtual void scroll_wheel(float) {}
  virtual bool scrolls() const { return false; }

  void describe(Fields& f) override;
  void update() override;

 protected:
  Color color_ = {1, 1, 1, 1};
  bool raycast_target_ = true;

 private:
  float fade_alpha_ = 1;
  float fade_from_ = 1, fade_to_ = 1, fade_duration_ = 0, fade_elapsed_ = 0;
  bool fading_ = false, fade_real_ = false;
};

}  // namespace platform
