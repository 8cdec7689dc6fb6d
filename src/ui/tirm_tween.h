#pragma once
// One-call animations for code, all starting at once, on the shared instance:
//   Tirm_Tween_Class::Tirm_Tween::Instance().SetImageFade(image, 0, 0.5f);

#include <string>

#include "platform/tween/tween.h"

namespace platform {
class Object;
class Image;
class Label;
class Slider;
}  // namespace platform

namespace Tirm_Tween_Class {

class Tirm_Tween {
 public:
  static Tirm_Tween& Instance();

  // Any player with volume() and set_volume(float): the media layer's audio and one-shot players.
  // `owner`, when given, is the object whose end also ends the animation.
  template <typename Player>
  void SetAudioVolume(Player& player, float end, float duration, platform::Object* owner = nullptr) {
    platform::tween::volume(player, end, settings(duration), owner);
  }
  void SetSizeDelta(platform::Object& rect, platform::Vec2 size, float duration);
  void SetTargetTransform(platform::Object& transform, platform::Vec3 position, platform::Vec3 rotation,
                          float duration, int rotate_mode);
  void SetTargetTransform(platform::Object& transform, platform::Vec3 position, platform::Vec3 rotation,
                          platform::Vec3 scale, float duration, int rotate_mode);
  // loop_kind: 0 restart, 1 back and forth, 2 incremental.
  void SetImageColor(platform::Image& image, platform::Color color, float duration, int loops, int curve,
                     int loop_kind);
  void SetImageFade(platform::Image& image, float end, float duration);
  void SetImageFillAmount(platform::Image& image, float start, float end, float duration);
  void SetTextValue(platform::Label& label, std::string end, float duration);
  void SetSliderValue(platform::Slider& slider, float start, float end, float duration);

 private:
  Tirm_Tween() = default;
  static platform::tween::Settings settings(float duration);
};

}  // namespace Tirm_Tween_Class
