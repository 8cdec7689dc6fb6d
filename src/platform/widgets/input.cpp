#include "platform/widgets/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/widget.h"

namespace platform {
namespace {

constexpr float kDragThreshold = 12;

// Depth-first in draw order; the last hit drawn is the one on top.
void hit_object(Object& o, Vec2 p, const Rect* clip, Widget*& top) {
  if (!o.active_self() || o.destroying()) return;
  Rect rect = o.screen_rect();
  bool clips = false;
  for (auto& c : o.components()) {
    auto* w = dynamic_cast<Widget*>(c.get());
    if (!w || !w->enabled()) continue;
    clips = clips || w->clips_children();
    if (!w->raycast_target()) continue;
    if (rect.contains(p) && (!clip || clip->contains(p))) top = w;
  }
  Rect inner = clip ? clip->intersect(rect) : rect;
  for (auto& ch : o.children()) hit_object(*ch, p, clips ? &inner : clip, top);
}

Widget* taker_from(Widget* w) {
  for (Object* o = w ? &w->object() : nullptr; o; o = o->parent()) {
    for (auto& c : o->components()) {
      auto* x = dynamic_cast<Widget*>(c.get());
      if (x && x->enabled() && x->wants_pointer()) return x;
    }
  }
  return nullptr;
}

Widget* scroller_above(Widget* w) {
  for (Object* o = w ? w->object().parent() : nullptr; o; o = o->parent())
    for (auto& c : o->components()) {
      auto* x = dynamic_cast<Widget*>(c.get());
      if (x && x->enabled() && x->scrolls()) return x;
    }
  return nullptr;
}

bool still_there(const Engine& engine, const Object* object, const Widget* widget) {
  return InputRouter::alive(engine, object, widget);
}

}  // namespace

// The pressed widget may have gone, with its object or its scene, since the finger came down.
bool InputRouter::alive(const Engine& engine, const Object* object, const Widget* widget) {
  bool found = false;
  engine.visit_loaded([&](Object& o) {
    if (found || &o != object || o.destroying()) return;
    for (auto& c : o.components()) found = found || c.get() == widget;
  });
  return found;
}

Widget* InputRouter::hit(Vec2 p) const {
  Widget* top = nullptr;
  for (Scene* s : engine_.scenes().loaded())
    for (Object* r : roots_in_draw_order(*s)) hit_object(*r, p, nullptr, top);
  for (Object* r : roots_in_draw_order(engine_.scenes().persistent())) hit_object(*r, p, nullptr, top);
  return top;
}

Widget* InputRouter::target_at(Vec2 p) const { return taker_from(hit(p)); }

bool InputRouter::reachable(const Object& o) const {
  Widget* top = hit(o.screen_rect().center());
  for (const Object* x = top ? &top->object() : nullptr; x; x = x->parent())
    if (x == &o) return true;
  return false;
}

// A load seen for the first time starts the settling window and ends the press in progress:
// the finger went down on a screen that is gone or covered now.
void InputRouter::notice_loads() {
  std::int64_t loads = engine_.scenes().loads_done();
  if (loads == loads_seen_) return;
  loads_seen_ = loads;
  settled_at_ = engine_.clock().real_time() + kSettleSeconds;
  cancel_press();
}

bool InputRouter::settling() {
  notice_loads();
  return engine_.clock().real_time() < settled_at_;
}

void InputRouter::cancel_press() {
  Widget* w = pressed_;
  pressed_ = nullptr;
  if (w && still_there(engine_, pressed_object_, w)) w->pointer_cancel();
}

void InputRouter::pointer_down(Vec2 p) {
  pointer_at_ = p;
  if (settling()) return;
  Widget* top = hit(p);
  // A touch outside an open alert dismisses it and goes no further.
  if (alert_take_touch(top)) return;
  if (InputField* f = InputField::focused_field())
    if (!top || &top->object() != &f->object()) f->blur();
  focus_button(nullptr);
  pressed_ = taker_from(top);
  pressed_object_ = pressed_ ? &pressed_->object() : nullptr;
  down_at_ = p;
  dragged_ = false;
  if (pressed_) pressed_->pointer_down(p);
}

void InputRouter::pointer_move(Vec2 p) {
  pointer_at_ = p;
  notice_loads();
  if (!pressed_) return;
  if (!still_there(engine_, pressed_object_, pressed_)) {
    pressed_ = nullptr;
    return;
  }
  if (!dragged_ && std::hypot(p.x - down_at_.x, p.y - down_at_.y) > kDragThreshold) {
    dragged_ = true;
    // A drag that starts on a button inside a list scrolls the list.
    if (!pressed_->scrolls() && !dynamic_cast<Slider*>(pressed_) && !dynamic_cast<Scrollbar*>(pressed_)) {
      if (Widget* s = scroller_above(pressed_)) {
        pressed_->pointer_cancel();
        pressed_ = s;
        pressed_object_ = &s->object();
        s->pointer_down(down_at_);
      }
    }
  }
  pressed_->pointer_drag(p);
}

void InputRouter::pointer_up(Vec2 p) {
  pointer_at_ = p;
  notice_loads();
  if (!pressed_) return;
  Widget* w = pressed_;
  pressed_ = nullptr;
  if (!still_there(engine_, pressed_object_, w)) return;
  // A scroll gesture is never a tap.
  bool inside = !(dragged_ && w->scrolls()) && w->object().screen_rect().contains(p);
  w->pointer_up(p, inside);
}

void InputRouter::wheel(Vec2 p, float amount) {
  Widget* top = hit(p);
  for (Object* o = top ? &top->object() : nullptr; o; o = o->parent())
    for (auto& c : o->components()) {
      auto* x = dynamic_cast<Widget*>(c.get());
      if (x && x->scrolls()) {
        x->scroll_wheel(amount);
        return;
      }
    }
}

void InputRouter::frame() {
  notice_loads();
  if (!pressed_) return;
  if (!still_there(engine_, pressed_object_, pressed_)) {
    pressed_ = nullptr;
    return;
  }
  // Switched off under the finger: the press ends, so a hold-to-act control hears its release.
  if (!pressed_->active_and_enabled()) {
    Widget* w = pressed_;
    pressed_ = nullptr;
    w->pointer_cancel();
    return;
  }
  pressed_->pointer_held();
}

}  // namespace platform
