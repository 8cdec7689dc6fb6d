// The one-call animations of object and widget properties.

#include <cmath>

#include "platform/scene/object.h"
#include "platform/tween/tween.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/widget.h"

namespace platform::tween {
namespace {

Values of(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec3 vec3(const Values& v) { return {v[0], v[1], v[2]}; }
Values of(Color c) { return {c.r, c.g, c.b, c.a}; }
Values of(float f) { return {f, 0, 0, 0}; }

// `size` is how many of the four slots the property uses, 3 for a position or 1 for an alpha; the
// rest are filled with 0. The callers' lambdas hold references to the object or widget, so it has
// to stay alive for as long as the track may call them.
TweenId start_values(Object& target, int size, ValueTrack::Read read, ValueTrack::Write write, Values to,
                     Settings s, ValueTrack::Prepare prepare = {}) {
  auto track = std::make_unique<ValueTrack>(size, std::move(read), std::move(write), to, std::move(prepare));
  return tweener().start(&target, std::move(track), std::move(s));
}

// Brings an angle into -180..180. fmod keeps the sign, so both sides need a correction: 350
// becomes -10 and -270 becomes 90, while 180 stays.
float wrap_degrees(float d) {
  d = std::fmod(d, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

ValueTrack::Prepare rotation_path(RotateMode mode) {
  // The shortest way starts from the same orientation written closest to the end angles, so the
  // animation ends on the end angles exactly.
  return [mode](Values& from, Values& to) {
    for (int i = 0; i < 3; ++i) {
      // From 350 to 10 the difference is -340, which wraps to 20, so the start becomes -10 and the
      // turn runs 20 degrees forward.
      if (mode == RotateMode::Shortest) from[i] = to[i] - wrap_degrees(to[i] - from[i]);
      // The end was given as an amount to add: from 30 with 90 it becomes 120. Both Add modes
      // compute the same here, and other modes leave the ends as they are.
      if (mode == RotateMode::AddWorld || mode == RotateMode::AddLocal) to[i] = from[i] + to[i];
    }
  };
}

// Adds up the angles axis by axis along the chain of parents. The object's own rotation is left
// out, because rotate_world() adds it on reading and subtracts this sum on writing.
Vec3 parents_rotation(const Object& o) {
  Vec3 r{};
  for (const Object* p = o.parent(); p; p = p->parent()) r = r + p->local_rotation();
  return r;
}

// A reveal that starts from an empty label.
class TextTrack : public Track {
 public:
  TextTrack(Label& label, std::string text)
      : label_(label), text_(std::move(text)), total_(visible_length(text_)) {}
  // Nothing to read from the label, since the reveal starts from no text whatever it shows now.
  void begin() override {}
  void apply(float eased, int) override {
    // The small addend keeps a product such as 2.99999 from losing a character to rounding. With
    // 10 visible characters, 0.25 shows 2.
    int shown = static_cast<int>(std::floor(eased * static_cast<float>(total_) + 1e-4f));
    label_.set_text(eased >= 1 ? text_ : reveal_prefix(text_, shown));
  }

 private:
  Label& label_;
  std::string text_;
  // Declared after text_ because members are initialised in this order and the length is taken
  // from text_; the constructor's own parameter has been moved from by then.
  int total_;
};

}  // namespace

TweenId move_local(Object& o, Vec3 to, Settings s) {
  return start_values(
      o, 3, [&o] { return of(o.local_position()); }, [&o](const Values& v) { o.set_local_position(vec3(v)); },
      of(to), std::move(s));
}

TweenId move_world(Object& o, Vec3 to, Settings s) {
  return start_values(
      o, 3, [&o] { return of(o.world_position()); }, [&o](const Values& v) { o.set_world_position(vec3(v)); },
      of(to), std::move(s));
}

TweenId rotate(Object& o, Vec3 to, RotateMode mode, Settings s) {
  return start_values(
      o, 3, [&o] { return of(o.local_rotation()); }, [&o](const Values& v) { o.set_local_rotation(vec3(v)); },
      of(to), std::move(s), rotation_path(mode));
}

// The parents are summed again at each read and write, so a parent that turns meanwhile is allowed
// for. With parents at 30 and a value of 90, the local rotation is set to 60.
TweenId rotate_world(Object& o, Vec3 to, RotateMode mode, Settings s) {
  return start_values(
      o, 3, [&o] { return of(o.local_rotation() + parents_rotation(o)); },
      [&o](const Values& v) { o.set_local_rotation(vec3(v) - parents_rotation(o)); }, of(to), std::move(s),
      rotation_path(mode));
}

TweenId scale(Object& o, Vec3 to, Settings s) {
  return start_values(
      o, 3, [&o] { return of(o.local_scale()); }, [&o](const Values& v) { o.set_local_scale(vec3(v)); }, of(to),
      std::move(s));
}

TweenId size(Object& o, Vec2 to, Settings s) {
  return start_values(
      o, 2, [&o] { return Values{o.size().x, o.size().y, 0, 0}; },
      [&o](const Values& v) { o.set_size({v[0], v[1]}); }, Values{to.x, to.y, 0, 0}, std::move(s));
}

TweenId color(Widget& w, Color to, Settings s) {
  return start_values(
      w.object(), 4, [&w] { return of(w.color()); },
      [&w](const Values& v) { w.set_color({v[0], v[1], v[2], v[3]}); }, of(to), std::move(s));
}

TweenId color_alpha(Widget& w, float to, Settings s) {
  return start_values(
      w.object(), 1, [&w] { return of(w.color().a); },
      [&w](const Values& v) {
        // Takes the present colour at each write and replaces its alpha alone, so red, green and
        // blue may change during the animation; color() writes all four.
        Color c = w.color();
        c.a = v[0];
        w.set_color(c);
      },
      of(to), std::move(s));
}

TweenId fade(Widget& w, float to, Settings s) {
  return start_values(
      w.object(), 1, [&w] { return of(w.fade_alpha()); }, [&w](const Values& v) { w.set_fade_alpha(v[0]); },
      of(to), std::move(s));
}

TweenId fill(Image& image, float to, Settings s) {
  return start_values(
      image.object(), 1, [&image] { return of(image.fill_amount()); },
      [&image](const Values& v) { image.set_fill_amount(v[0]); }, of(to), std::move(s));
}

TweenId slider_value(Slider& slider, float to, Settings s) {
  return start_values(
      slider.object(), 1, [&slider] { return of(slider.value()); },
      [&slider](const Values& v) { slider.set_value(v[0]); }, of(to), std::move(s));
}

// Uses a track of its own because a text has no numeric start and end to blend. Like the other
// widget animations, it is started on the widget's object.
TweenId text(Label& label, std::string text, Settings s) {
  auto track = std::make_unique<TextTrack>(label, std::move(text));
  return tweener().start(&label.object(), std::move(track), std::move(s));
}

}  // namespace platform::tween
