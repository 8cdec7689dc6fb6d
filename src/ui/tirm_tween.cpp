/*
 * Wraps the tween library in calls that build fresh settings from a duration and start the
 * animation on the object they are given. The shared instance has no data members, so calls do not
 * influence each other through it. No handle is returned, so a caller cannot stop or await an
 * animation through this class.
 */
#include "ui/tirm_tween.h"

#include <algorithm>

#include "platform/scene/object.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"

namespace Tirm_Tween_Class {

namespace tw = platform::tween;

// Built on the first call; the language guarantees a single initialisation even when several
// threads arrive together.
Tirm_Tween& Tirm_Tween::Instance() {
  static Tirm_Tween instance;
  return instance;
}

// Only the duration is set, so loops, curve and loop kind keep the library's defaults;
// SetImageColor is the one call that overrides them.
tw::Settings Tirm_Tween::settings(float duration) {
  tw::Settings s;
  s.duration = duration;
  return s;
}

void Tirm_Tween::SetSizeDelta(platform::Object& rect, platform::Vec2 size, float duration) {
  tw::size(rect, size, settings(duration));
}

void Tirm_Tween::SetTargetTransform(platform::Object& t, platform::Vec3 position, platform::Vec3 rotation,
                                    float duration, int rotate_mode) {
  tw::move_world(t, position, settings(duration));
  // The mode is clamped before the cast, so 7 acts as 3 and -1 as 0, and no value outside 0 to 3
  // reaches the library.
  tw::rotate_world(t, rotation, static_cast<tw::RotateMode>(std::clamp(rotate_mode, 0, 3)), settings(duration));
}

void Tirm_Tween::SetTargetTransform(platform::Object& t, platform::Vec3 position, platform::Vec3 rotation,
                                    platform::Vec3 scale, float duration, int rotate_mode) {
  // The scale gets the same duration as the move and the turn started by the shorter overload.
  SetTargetTransform(t, position, rotation, duration, rotate_mode);
  tw::scale(t, scale, settings(duration));
}

void Tirm_Tween::SetImageColor(platform::Image& image, platform::Color color, float duration, int loops,
                               int curve, int loop_kind) {
  tw::Settings s = settings(duration);
  s.loops = loops;
  s.curve = curve;
  // Clamped like the rotate mode, whereas loops and curve are passed on as given.
  s.loop_kind = static_cast<tw::LoopKind>(std::clamp(loop_kind, 0, 2));
  tw::color(image, color, s);
}

void Tirm_Tween::SetImageFade(platform::Image& image, float end, float duration) {
  tw::color_alpha(image, end, settings(duration));
}

void Tirm_Tween::SetImageFillAmount(platform::Image& image, float start, float end, float duration) {
  // The tween is told only the end value, so the start has to be on the image before it begins.
  image.set_fill_amount(start);
  tw::fill(image, end, settings(duration));
}

void Tirm_Tween::SetTextValue(platform::Label& label, std::string end, float duration) {
  tw::text(label, std::move(end), settings(duration));
}

void Tirm_Tween::SetSliderValue(platform::Slider& slider, float start, float end, float duration) {
  // Set ahead of the tween for the same reason as in SetImageFillAmount.
  slider.set_value(start);
  tw::slider_value(slider, end, settings(duration));
}

}  // namespace Tirm_Tween_Class
