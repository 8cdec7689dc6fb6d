#include "platform/widgets/controls.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/renderer.h"
#include "platform/widgets/style.h"

namespace platform {
namespace {

Color tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

Label* first_label(const Object& o) {
  if (auto* l = o.get<Label>()) return l;
  for (auto& ch : o.children())
    if (auto* l = first_label(*ch)) return l;
  return nullptr;
}

InputField* g_focused = nullptr;

// The bytes of the first `characters` UTF-8 characters: a field's limit never splits one.
std::size_t utf8_prefix_bytes(const std::string& text, int characters) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == characters) return i;
  return text.size();
}

}  // namespace

// ---- Button ----

void Button::set_interactable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  if (!on) pressed_ = false;
  invalidate_screen();
}

std::string Button::label_text() const {
  Label* l = first_label(object());
  return l ? l->text() : std::string();
}

void Button::click() {
  if (!interactable_ || !active_and_enabled()) return;
  on_click_.raise();
}

void Button::describe(Fields& f) {
  Widget::describe(f);
  f.flag("interactable", interactable_);
  f.color("pressed_tint", pressed_tint_);
  f.color("disabled_tint", disabled_tint_);
  f.event("onClick", on_click_);
  f.event("onPress", on_press_);
  f.event("onRelease", on_release_);
  f.event("onHold", on_hold_);
}

void Button::draw(Renderer& r, const Rect& rect, float alpha) {
  // The object's image is the button's face; the button tints it.
  Color tint = !interactable_ ? disabled_tint_ : pressed_ ? pressed_tint_ : Color{1, 1, 1, 1};
  if (auto* img = object().get<Image>()) {
    (void)img;
    if (tint == Color{1, 1, 1, 1}) return;
    Color shade{0, 0, 0, (1 - (tint.r + tint.g + tint.b) / 3) * alpha};
    if (!interactable_) shade = {1, 1, 1, (1 - tint.a) * alpha * 0.8f};
    r.fill_rect(rect, shade);
    return;
  }
  Color face = tinted(color_, tint);
  face.a *= alpha * fade_alpha();
  r.fill_rect(rect, face);
}

void Button::pointer_down(Vec2) {
  if (!interactable_) return;
  pressed_ = true;
  invalidate_screen();
  on_press_.raise();
}

void Button::pointer_up(Vec2, bool inside) {
  bool was = pressed_;
  pressed_ = false;
  invalidate_screen();
  if (!was) return;
  on_release_.raise();
  if (inside && interactable_ && active_and_enabled()) on_click_.raise();
}

void Button::pointer_held() {
  if (pressed_ && interactable_) on_hold_.raise();
}

void Button::pointer_cancel() {
  if (!pressed_) return;
  pressed_ = false;
  invalidate_screen();
  on_release_.raise();
}

// ---- Toggle ----

void Toggle::set_on(bool on) {
  if (on == on_) return;
  set_on_without_notify(on);
  on_changed_.raise(Value::of(on));
}

void Toggle::set_on_without_notify(bool on) {
  on_ = on;
  sync_checkmark();
  invalidate_screen();
}

void Toggle::sync_checkmark() {
  if (checkmark_) checkmark_->set_active(on_);
}

void Toggle::describe(Fields& f) {
  Widget::describe(f);
  f.flag("on", on_);
  f.flag("interactable", interactable_);
  f.object("checkmark", checkmark_);
  f.event("onValueChanged", on_changed_);
}

void Toggle::start() { sync_checkmark(); }

void Toggle::draw(Renderer& r, const Rect& rect, float alpha) {
  if (checkmark_) return;
  // Without a checkmark object of its own the toggle draws a box with a tick.
  float side = std::min(rect.w, rect.h);
  Rect box{rect.x, rect.y + (rect.h - side) / 2, side, side};
  Color line = style::kMuted;
  line.a *= alpha;
  r.fill_rect(box, {1, 1, 1, alpha});
  r.outline_rect(box, line, 2);
  if (on_) {
    Color red = style::kRed;
    red.a *= alpha;
    r.fill_rect({box.x + side * 0.22f, box.y + side * 0.22f, side * 0.56f, side * 0.56f}, red);
  }
}

void Toggle::pointer_up(Vec2, bool inside) {
  if (inside && interactable_) set_on(!on_);
}

// ---- Slider ----

void Slider::set_value_without_notify(float v) {
  v = std::clamp(v, min_, max_);
  if (whole_numbers_) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  invalidate_screen();
}

void Slider::set_value(float v) {
  float before = value_;
  set_value_without_notify(v);
  if (value_ != before) on_changed_.raise(Value::of(value_));
}

void Slider::set_range(float min, float max) {
  min_ = min;
  max_ = std::max(min, max);
  set_value_without_notify(value_);
  invalidate_screen();
}

void Slider::describe(Fields& f) {
  Widget::describe(f);
  f.real("min", min_);
  f.real("max", max_);
  f.real("value", value_);
  f.flag("whole_numbers", whole_numbers_);
  f.flag("interactable", interactable_);
  f.color("track", track_);
  f.color("fill", fill_);
  f.color("handle", handle_);
  f.event("onValueChanged", on_changed_);
  f.event("onPress", on_press_);
  f.event("onRelease", on_release_);
}

void Slider::draw(Renderer& r, const Rect& rect, float alpha) {
  float a = alpha * fade_alpha();
  float h = std::max(4.f, rect.h * 0.25f);
  Rect track{rect.x, rect.y + (rect.h - h) / 2, rect.w, h};
  Color t = track_, fl = fill_, hd = handle_;
  t.a *= a; fl.a *= a; hd.a *= a;
  r.fill_rect(track, t);
  float x = rect.x + rect.w * normalized();
  r.fill_rect({track.x, track.y, x - rect.x, h}, fl);
  float k = std::min(rect.h, 28.f);
  r.fill_rect({x - k / 2, rect.y + (rect.h - k) / 2, k, k}, hd);
  Color edge = style::kLine;
  edge.a *= a;
  r.outline_rect({x - k / 2, rect.y + (rect.h - k) / 2, k, k}, edge, 1);
}

void Slider::set_from_point(Vec2 p) {
  Rect rect = object().screen_rect();
  if (rect.w <= 0) return;
  float t = std::clamp((p.x - rect.x) / rect.w, 0.f, 1.f);
  set_value(min_ + t * (max_ - min_));
}

void Slider::pointer_down(Vec2 p) {
  if (!interactable_) return;
  dragging_ = true;
  on_press_.raise();
  set_from_point(p);
}

void Slider::pointer_drag(Vec2 p) {
  if (dragging_) set_from_point(p);
}

void Slider::pointer_up(Vec2 p, bool) {
  if (!dragging_) return;
  set_from_point(p);
  dragging_ = false;
  on_release_.raise();
}

void Slider::pointer_cancel() {
  if (!dragging_) return;
  dragging_ = false;
  on_release_.raise();
}

// ---- Scrollbar ----

void Scrollbar::set_value_without_notify(float v) {
  v = std::clamp(v, 0.f, 1.f);
  if (v == value_) return;
  value_ = v;
  invalidate_screen();
}

void Scrollbar::set_value(float v) {
  float before = value_;
  set_value_without_notify(v);
  if (before != value_) on_changed_.raise(Value::of(value_));
}

void Scrollbar::set_handle_size(float s) {
  s = std::clamp(s, 0.f, 1.f);
  if (s == size_) return;
  size_ = s;
  invalidate_screen();
}

void Scrollbar::describe(Fields& f) {
  Widget::describe(f);
  f.real("value", value_);
  f.real("handle_size", size_);
  f.flag("vertical", vertical_);
  f.flag("interactable", interactable_);
  f.event("onValueChanged", on_changed_);
}

void Scrollbar::draw(Renderer& r, const Rect& rect, float alpha) {
  Color track = style::kLine, handle = style::kMuted;
  track.a *= alpha * fade_alpha() * 0.6f;
  handle.a *= alpha * fade_alpha();
  r.fill_rect(rect, track);
  float s = std::max(size_, 0.05f);
  if (vertical_) {
    float h = rect.h * s;
    r.fill_rect({rect.x, rect.y + (rect.h - h) * value_, rect.w, h}, handle);
  } else {
    float w = rect.w * s;
    r.fill_rect({rect.x + (rect.w - w) * value_, rect.y, w, rect.h}, handle);
  }
}

void Scrollbar::pointer_drag(Vec2 p) {
  if (!interactable_) return;
  Rect rect = object().screen_rect();
  float t = vertical_ ? (p.y - rect.y) / std::max(1.f, rect.h) : (p.x - rect.x) / std::max(1.f, rect.w);
  set_value(t);
}

// ---- InputField ----

InputField* InputField::focused_field() { return g_focused; }

void InputField::set_text(std::string text) {
  if (limit_ > 0) text.resize(utf8_prefix_bytes(text, limit_));
  if (text == text_) return;
  text_ = std::move(text);
  invalidate_screen();
  on_changed_.raise(Value::of(text_));
}

void InputField::focus() {
  if (!interactable_) return;
  if (g_focused && g_focused != this) g_focused->blur();
  g_focused = this;
  focused_ = true;
  SDL_StartTextInput();
  invalidate_screen();
}

void InputField::blur() {
  if (!focused_) return;
  focused_ = false;
  if (g_focused == this) g_focused = nullptr;
  SDL_StopTextInput();
  invalidate_screen();
  on_end_edit_.raise(Value::of(text_));
}

void InputField::type_text(const std::string& utf8) { set_text(text_ + utf8); }

void InputField::backspace() {
  if (text_.empty()) return;
  std::size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;  // whole UTF-8 character
  set_text(text_.substr(0, i));
}

void InputField::describe(Fields& f) {
  Widget::describe(f);
  f.text("text", text_);
  f.text("placeholder", placeholder_);
  f.flag("password", password_);
  f.integer("size", size_);
  f.integer("limit", limit_);
  f.flag("interactable", interactable_);
  f.event("onValueChanged", on_changed_);
  f.event("onEndEdit", on_end_edit_);
}

void InputField::on_disable() {
  if (g_focused == this) {
    g_focused = nullptr;
    focused_ = false;
  }
}

void InputField::on_destroy() { on_disable(); }

void InputField::draw(Renderer& r, const Rect& rect, float alpha) {
  float a = alpha * fade_alpha();
  Color face = color_;
  face.a *= a;
  r.fill_rect(rect, face);
  Color edge = focused_ ? style::kRed : style::kLine;
  edge.a *= a;
  r.outline_rect(rect, edge, focused_ ? 2.f : 1.f);
  TextStyle s;
  s.size = size_;
  s.v = VAlign::Middle;
  s.wrap = false;
  Rect inner{rect.x + 14, rect.y, rect.w - 28, rect.h};
  if (text_.empty()) {
    Color ph = style::kMuted;
    ph.a *= a;
    r.draw_text(placeholder_, s, inner, ph);
    return;
  }
  std::string shown = text_;
  if (password_) {
    std::size_t chars = 0;
    for (unsigned char c : text_) chars += (c & 0xC0) != 0x80;
    shown.assign(chars, '*');
  }
  Color ink = style::kInk;
  ink.a *= a;
  r.push_clip(inner);
  r.draw_text(shown, s, inner, ink);
  r.pop_clip();
}

void InputField::pointer_up(Vec2, bool inside) {
  if (inside) focus();
}

}  // namespace platform
