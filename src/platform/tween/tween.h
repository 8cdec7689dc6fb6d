#pragma once
// Animation of values: a property of a screen object (or anything else) goes from a start value
// to an end value over a duration, along an easing curve (easing.h), after a delay, for a number
// of passes, in scaled or real time, and a completion callback runs once when every pass is over.
//
// One Tweener per engine drives every animation from its per-frame step. It lives on an object of
// the persistent scene and is created on first use, so nothing else has to call it:
//
//   tween::move_local(panel, {0, -1000, 0}, {.duration = 0.5f, .curve = 5});
//   auto id = tween::fill(image, 1.f, {.duration = 2, .on_complete = [] { ... }});
//   tween::tweener().kill(id);
//
// Start values are read when the animation begins (after its delay), so a delayed animation runs
// from whatever the property holds by then.
//
// Liveness: an animation of an object ends, without its callback, when the object is destroyed
// or marked for destruction. The tweener puts a small anchor component on every animated object
// (during its own per-frame step, where no component list is being walked) and the anchor tells
// when the object is gone. Until then (at most to the next frame) the object is looked for among
// the loaded scenes; an animation of an object outside them is dropped. Nothing animated is read
// or written before that check.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/tween/easing.h"

namespace platform {
class Object;
class Widget;
class Image;
class Label;
class Slider;
}  // namespace platform

namespace platform::tween {

enum class LoopKind { Restart, Yoyo, Incremental };

// Rotation paths: the shortest way to the end angles; the full way, even beyond 360 degrees;
// or the end angles added to the start ones (around the world axes or the local axes; with the
// Euler angles kept here both add the angles, and z is what the screen shows).
enum class RotateMode { Shortest = 0, Full = 1, AddWorld = 2, AddLocal = 3 };

struct Settings {
  float duration = 1;       // seconds of one pass
  int curve = kDefaultCurve;
  int loops = 1;            // passes; -1 repeats without end
  LoopKind loop_kind = LoopKind::Restart;
  float delay = 0;          // seconds before the first pass
  bool real_time = false;   // ignore the time scale
  std::function<void()> on_complete;  // once, after the last pass
};

using TweenId = std::uint64_t;
using Values = std::array<float, 4>;

// What an animation changes. begin() runs when the animation starts (after the delay) and reads
// the start values; apply() writes the value for an eased progress (0 start, 1 end); `pass_offset`
// counts the passes already done for incremental loops.
class Track {
 public:
  virtual ~Track() = default;
  virtual void begin() = 0;
  virtual void apply(float eased, int pass_offset) = 0;
};

// A track of up to four numbers read and written through functions.
class ValueTrack : public Track {
 public:
  using Read = std::function<Values()>;
  using Write = std::function<void(const Values&)>;
  // Adjusts the start and end values once the start values are read (relative ends, the
  // shortest rotation path).
  using Prepare = std::function<void(Values& from, Values& to)>;

  ValueTrack(int size, Read read, Write write, Values to, Prepare prepare = {});
  void begin() override;
  void apply(float eased, int pass_offset) override;

 private:
  int size_;
  Read read_;
  Write write_;
  Values from_ = {}, to_ = {}, end_ = {};
  Prepare prepare_;
};

class Tweener : public Component {
  ESTANTE_COMPONENT(Tweener)
 public:
  Tweener();
  ~Tweener() override;

  // Starts an animation of `target` (null: a value that no object owns, such as a player's
  // volume; the caller keeps it alive or kills the animation). Returns 0 without an engine.
  TweenId start(Object* target, std::unique_ptr<Track> track, Settings settings);
  // Ends an animation where it is (Stop), or makes it jump to its end and run its callback.
  enum class Ending { Stop, Complete };
  void kill(TweenId id, Ending ending = Ending::Stop);
  void kill_target(const Object* target);
  bool running(TweenId id) const;
  std::size_t count() const;
  std::size_t count_on(const Object* target) const;

  // Moves every animation on by the clock; the per-frame step calls it.
  void advance();
  void update() override;

 private:
  struct Entry;
  bool anchor(Entry& e, const std::vector<const Object*>& loaded);
  bool step(Entry& e);
  void finish(Entry& e);
  void sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> incoming_;  // started while advancing
  TweenId next_id_ = 1;
  bool advancing_ = false;
};

// The tweener of the current engine, created on first use. Requires a current engine.
Tweener& tweener();

// One-call animations. Each returns the animation's id (0 when nothing was started).
TweenId move_local(Object& o, Vec3 to, Settings s);      // local position (rect: anchored)
TweenId move_world(Object& o, Vec3 to, Settings s);      // world position
TweenId rotate(Object& o, Vec3 to, RotateMode mode, Settings s);  // local rotation, degrees
TweenId rotate_world(Object& o, Vec3 to, RotateMode mode, Settings s);
TweenId scale(Object& o, Vec3 to, Settings s);           // local scale
TweenId size(Object& o, Vec2 to, Settings s);            // rect size
TweenId color(Widget& w, Color to, Settings s);          // widget colour (images: the tint)
TweenId color_alpha(Widget& w, float to, Settings s);    // only the colour's alpha
TweenId fade(Widget& w, float to, Settings s);           // the drawing's alpha (cross-fade)
TweenId fill(Image& image, float to, Settings s);        // fill amount 0..1
TweenId slider_value(Slider& slider, float to, Settings s);  // no snapping of its own
// Reveals `text` into the label character by character (UTF-8 aware); rich-text tags such as
// <b>, </b> or <color=#ff0000> appear whole, never cut.
TweenId text(Label& label, std::string text, Settings s);
// Any player with volume() and set_volume(float); `owner` (may be null) is the object whose
// destruction ends the animation.
template <typename Player>
TweenId volume(Player& player, float to, Settings s, Object* owner = nullptr) {
  auto track = std::make_unique<ValueTrack>(
      1, [&player] { return Values{player.volume(), 0, 0, 0}; },
      [&player](const Values& v) { player.set_volume(v[0]); }, Values{to, 0, 0, 0});
  return tweener().start(owner, std::move(track), std::move(s));
}

// The text shown when `visible` characters of `text` are revealed (exposed for tests).
std::string reveal_prefix(const std::string& text, int visible);
int visible_length(const std::string& text);

}  // namespace platform::tween
