/*
 * Implements the interactive widgets: pointer calls change a widget's state, ask for a redraw and
 * raise its events, and draw() paints from that state. Slider and Scrollbar split setting a value
 * into a silent function and one that raises the change event only if the stored value really
 * moved. InputField keeps its text as UTF-8 with the caret as a byte offset, so edits go through
 * helpers that step over whole characters. The fields share one global, the focused field, which
 * focus(), blur() and disabling keep up to date.
 */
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

// Depth first: the object's own label wins, then the first one found below its children in order.
Label* first_label(const Object& o) {
  if (auto* l = o.get<Label>()) return l;
  for (auto& ch : o.children())
    if (auto* l = first_label(*ch)) return l;
  return nullptr;
}

// Null when no field has the focus. It does not own the field, so a field must clear it before
// going away.
InputField* g_focused = nullptr;

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes of the first `characters` UTF-8 characters: a field's limit never splits one.
std::size_t utf8_prefix_bytes(const std::string& text, int characters) {
  // Counts the characters begun so far. For "éa" and a limit of 1, the "a" at byte 2 is the second
  // start, so 2 is returned and both bytes of "é" stay.
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!continuation(text[i]) && seen++ == characters) return i;
  return text.size();
}

int utf8_length(const std::string& text) {
  int n = 0;
  for (char c : text) n += !continuation(c);
  return n;
}

// Steps back at least one byte, then on to the start of that character; 0 stays 0.
std::size_t previous_boundary(const std::string& text, std::size_t i) {
  if (i == 0) return 0;
  do --i;
  while (i > 0 && continuation(text[i]));
  return i;
}

std::size_t next_boundary(const std::string& text, std::size_t i) {
  if (i >= text.size()) return text.size();
  do ++i;
  while (i < text.size() && continuation(text[i]));
  return i;
}

// Drops line breaks, tabs and other control bytes. Bytes of multi-byte characters are 0x80 or
// more, so they pass.
std::string without_controls(const std::string& utf8) {
  std::string out;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  return out;
}

}  // namespace

// ---- Button ----

void Button::set_interactable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  // Forgetting the press makes a later pointer_up return early, without release or click events.
  if (!on) pressed_ = false;
  invalidate_screen();
}

std::string Button::label_text() const {
  Label* l = first_label(object());
  return l ? l->text() : std::string();
}

// A click from code: it obeys the same conditions as a touch but raises no press or release.
void Button::click() {
  if (!interactable_ || !active_and_enabled()) return;
  on_click_.raise();
}

void Button::set_focused(bool on) {
  if (on == focused_) return;
  focused_ = on;
  invalidate_screen();
}

void Button::describe(Fields& f) {
  Widget::describe(f);
  f.flag("interactable", interactable_);
  f.color("pressed_tint", pressed_tint_);
  f.color("disabled_tint", disabled_tint_);
  f.flag("default", default_);
  f.flag("back", back_);
  f.integer("hold_frames", hold_frames_);
  f.event("onClick", on_click_);
  f.event("onPress", on_press_);
  f.event("onRelease", on_release_);
  f.event("onHold", on_hold_);
}

void Button::draw(Renderer& r, const Rect& rect) {
  // The object's picture is the button's face; the button shades it.
  Color tint = !interactable_ ? disabled_tint_ : pressed_ ? pressed_tint_ : Color{1, 1, 1, 1};
  if (object().get<Image>() || object().get<RawImage>()) {
    // A picture cannot be multiplied by the tint here, so a veil is laid over it. A pressed tint
    // of 0.8 grey gives black at alpha 0.2; a disabled tint with alpha 0.5 gives white at 0.4.
    if (tint != Color{1, 1, 1, 1}) {
      Color shade{0, 0, 0, 1 - (tint.r + tint.g + tint.b) / 3};
      if (!interactable_) shade = {1, 1, 1, (1 - tint.a) * 0.8f};
      r.fill_rect(rect, shade);
    }
  } else {
    Color face = tinted(color_, tint);
    face.a *= fade_alpha();
    r.fill_rect(rect, face);
  }
  if (float built = hold_progress(); built > 0) {
    r.fill_rect(rect, {0, 0, 0, 0.35f * built});
    // The hold bar grows from the left along the bottom edge, 8 units high.
    r.fill_rect({rect.x, rect.y + rect.h - 8, rect.w * built, 8}, style::kRed);
  }
  // The keyboard focus: a ring just inside the face.
  if (focused_) r.outline_rect({rect.x + 2, rect.y + 2, rect.w - 4, rect.h - 4}, style::kInk, 3);
}

// Goes from 0 to 1 while pressed: 30 of 60 frames gives 0.5. Without hold_frames_ it stays 0, so
// draw() shows no bar.
float Button::hold_progress() const {
  if (hold_frames_ <= 0 || !pressed_) return 0;
  return std::min(1.f, static_cast<float>(held_frames_) / static_cast<float>(hold_frames_));
}

void Button::pointer_down(Vec2) {
  if (!interactable_) return;
  pressed_ = true;
  held_frames_ = 0;
  invalidate_screen();
  on_press_.raise();
}

void Button::pointer_up(Vec2, bool inside) {
  bool was = pressed_;
  pressed_ = false;
  invalidate_screen();
  // No press was open: it began elsewhere, was cancelled, or ended when the button was disabled.
  if (!was) return;
  on_release_.raise();
  // Checked after the release event, because its handler may have disabled or hidden the button.
  if (inside && interactable_ && active_and_enabled()) on_click_.raise();
}

void Button::pointer_held() {
  if (!pressed_ || !interactable_) return;
  // The count stops at hold_frames_, but onHold below is raised on each call for as long as the
  // press lasts.
  if (hold_frames_ > 0 && held_frames_ < hold_frames_) {
    ++held_frames_;
    invalidate_screen();
  }
  on_hold_.raise();
}

// Ends the press with a release but no click. A second call does nothing.
void Button::pointer_cancel() {
  if (!pressed_) return;
  pressed_ = false;
  invalidate_screen();
  on_release_.raise();
}

// ---- Toggle ----

void Toggle::set_on(bool on, Notify notify) {
  if (on == on_) return;
  on_ = on;
  // Done before the event, so handlers see the checkmark already matching the new state.
  sync_checkmark();
  invalidate_screen();
  if (notify == Notify::Yes) on_changed_.raise(Value::of(on));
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

// describe() can fill on_ without passing through set_on(), so the checkmark is matched once here.
void Toggle::start() { sync_checkmark(); }

void Toggle::draw(Renderer& r, const Rect& rect) {
  if (checkmark_) return;
  // Without a checkmark object of its own the toggle draws a box with a tick.
  float side = std::min(rect.w, rect.h);
  Rect box{rect.x, rect.y + (rect.h - side) / 2, side, side};
  r.fill_rect(box, {1, 1, 1, 1});
  r.outline_rect(box, style::kMuted, 2);
  if (on_) {
    // A margin of 0.22 on both sides of 0.56 centres the mark.
    r.fill_rect({box.x + side * 0.22f, box.y + side * 0.22f, side * 0.56f, side * 0.56f}, style::kRed);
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

// Compares stored values, not the request: at 10 in a range of 0 to 10, setting 15 raises nothing.
void Slider::set_value(float v) {
  float before = value_;
  set_value_without_notify(v);
  if (value_ != before) on_changed_.raise(Value::of(value_));
}

void Slider::set_range(float min, float max) {
  min_ = min;
  // A maximum below the minimum is lifted to it, as std::clamp needs ordered bounds.
  max_ = std::max(min, max);
  // Pulls the value into the new range without a change event.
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

void Slider::draw(Renderer& r, const Rect& rect) {
  float a = fade_alpha();
  float h = std::max(4.f, rect.h * 0.25f);
  Rect track{rect.x, rect.y + (rect.h - h) / 2, rect.w, h};
  Color t = track_, fl = fill_, hd = handle_;
  t.a *= a; fl.a *= a; hd.a *= a;
  r.fill_rect(track, t);
  float x = rect.x + rect.w * normalized();
  r.fill_rect({track.x, track.y, x - rect.x, h}, fl);
  // The handle is a square of at most 28 units centred on x, so at either end half of it sticks
  // out of the track.
  float k = std::min(rect.h, 28.f);
  r.fill_rect({x - k / 2, rect.y + (rect.h - k) / 2, k, k}, hd);
  Color edge = style::kLine;
  edge.a *= a;
  r.outline_rect({x - k / 2, rect.y + (rect.h - k) / 2, k, k}, edge, 1);
}

void Slider::set_from_point(Vec2 p) {
  Rect rect = object().screen_rect();
  // A slider without width has no position to divide by.
  if (rect.w <= 0) return;
  float t = std::clamp((p.x - rect.x) / rect.w, 0.f, 1.f);
  // With the left edge at 100, width 200 and a range of 0 to 10, a touch at 150 gives t 0.25 and
  // value 2.5.
  set_value(min_ + t * (max_ - min_));
}

void Slider::pointer_down(Vec2 p) {
  if (!interactable_) return;
  dragging_ = true;
  // Raised before the value moves, so a handler still sees the value from before the touch.
  on_press_.raise();
  set_from_point(p);
}

void Slider::pointer_drag(Vec2 p) {
  if (dragging_) set_from_point(p);
}

void Slider::pointer_up(Vec2 p, bool) {
  if (!dragging_) return;
  // The last position is applied before the release event, whose handler can then read the final
  // value.
  set_from_point(p);
  dragging_ = false;
  on_release_.raise();
}

// Keeps the value reached so far and still raises the release, so a press is matched by one.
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

void Scrollbar::draw(Renderer& r, const Rect& rect) {
  if (!overflows()) return;  // a list that fits shows no bar
  Color track = style::kLine, handle = style::kMuted;
  track.a *= fade_alpha() * 0.6f;
  handle.a *= fade_alpha();
  r.fill_rect(rect, track);
  // A very long list still gets a handle of 5% of the bar.
  float s = std::max(size_, 0.05f);
  if (vertical_) {
    float h = rect.h * s;
    // The handle travels only over what it leaves free: on a bar of 200 with size 0.25 and value
    // 0.5 it is 50 high and starts at 75.
    r.fill_rect({rect.x, rect.y + (rect.h - h) * value_, rect.w, h}, handle);
  } else {
    float w = rect.w * s;
    r.fill_rect({rect.x + (rect.w - w) * value_, rect.y, w, rect.h}, handle);
  }
}

void Scrollbar::pointer_drag(Vec2 p) {
  if (!interactable_ || !overflows()) return;
  Rect rect = object().screen_rect();
  // The divisor of at least 1 avoids dividing by zero; set_value() clamps positions beyond the
  // ends.
  float t = vertical_ ? (p.y - rect.y) / std::max(1.f, rect.h) : (p.x - rect.x) / std::max(1.f, rect.w);
  set_value(t);
}

// ---- InputField ----

InputField* InputField::focused_field() { return g_focused; }

void InputField::set_text(std::string text) {
  if (limit_ > 0) text.resize(utf8_prefix_bytes(text, limit_));
  // The caret goes to the end even when the text is unchanged; the editing methods put it back
  // where they need it after this call.
  caret_ = text.size();
  if (text == text_) return;
  text_ = std::move(text);
  invalidate_screen();
  on_changed_.raise(Value::of(text_));
}

// One "*" per character, not per byte, so the mask has the length the user typed.
std::string InputField::shown_text() const {
  return password_ ? std::string(static_cast<std::size_t>(utf8_length(text_)), '*') : text_;
}

void InputField::focus() {
  if (!interactable_) return;
  // The other field is blurred first, so its end-edit event and its stop of text input come before
  // the start below.
  if (g_focused && g_focused != this) g_focused->blur();
  g_focused = this;
  focused_ = true;
  caret_ = text_.size();
  SDL_StartTextInput();
  invalidate_screen();
}

void InputField::blur() {
  // Also keeps onEndEdit from being raised twice for one focus.
  if (!focused_) return;
  focused_ = false;
  if (g_focused == this) g_focused = nullptr;
  SDL_StopTextInput();
  invalidate_screen();
  on_end_edit_.raise(Value::of(text_));
}

// Edits keep the caret where the user sees it: after what was typed, at what was deleted.
void InputField::type_text(const std::string& utf8) {
  std::string add = without_controls(utf8);
  // Cuts what is added rather than the end of the field: with limit 10 and 8 characters present,
  // only the first 2 typed get in.
  if (limit_ > 0) add.resize(utf8_prefix_bytes(add, std::max(0, limit_ - utf8_length(text_))));
  if (add.empty()) return;
  // A change handler may have shortened the text after caret_ was last set, hence the clamp here
  // and in the other edits.
  std::size_t at = std::min(caret_, text_.size());
  set_text(text_.substr(0, at) + add + text_.substr(at));
  caret_ = at + add.size();
}

void InputField::backspace() {
  std::size_t at = std::min(caret_, text_.size());
  if (at == 0) return;
  std::size_t from = previous_boundary(text_, at);
  set_text(text_.substr(0, from) + text_.substr(at));
  // Set after set_text(), which moved the caret to the end.
  caret_ = from;
}

// Removes the whole character after the caret, which itself stays in place; at the end of the text
// nothing happens.
void InputField::delete_forward() {
  std::size_t at = std::min(caret_, text_.size());
  if (at >= text_.size()) return;
  set_text(text_.substr(0, at) + text_.substr(next_boundary(text_, at)));
  caret_ = at;
}

void InputField::move_caret(Caret where) {
  std::size_t at = std::min(caret_, text_.size());
  switch (where) {
    case Caret::Left: at = previous_boundary(text_, at); break;
    case Caret::Right: at = next_boundary(text_, at); break;
    case Caret::Home: at = 0; break;
    case Caret::End: at = text_.size(); break;
  }
  if (at == caret_) return;
  caret_ = at;
  invalidate_screen();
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

// Clears the shared pointer so it cannot outlast the field; unlike blur(), this raises no
// onEndEdit.
void InputField::on_disable() {
  if (g_focused == this) {
    g_focused = nullptr;
    focused_ = false;
  }
}

void InputField::on_destroy() { on_disable(); }

void InputField::draw(Renderer& r, const Rect& rect) {
  float a = fade_alpha();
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
  // The placeholder shows while the text is empty, even with the focus.
  if (text_.empty()) {
    scroll_ = 0;
    Color ph = style::kMuted;
    ph.a *= a;
    r.draw_text(placeholder_, s, inner, ph);
  } else {
    std::string shown = shown_text();
    // caret_ counts bytes of the real text, while the mask needs characters.
    std::size_t caret_chars = static_cast<std::size_t>(utf8_length(text_.substr(0, std::min(caret_, text_.size()))));
    // A masked caret sits after as many "*" as characters before it.
    std::size_t shown_caret = password_ ? caret_chars : std::min(caret_, text_.size());
    float caret_x = r.text_width(shown.substr(0, shown_caret), s);
    float full = r.text_width(shown, s);
    // Scroll just enough that the caret stays inside, and no further than the text's end.
    if (caret_x - scroll_ > inner.w - 2) scroll_ = caret_x - inner.w + 2;
    if (caret_x < scroll_) scroll_ = caret_x;
    // For an inner width of 100, a caret at 130 and text 150 wide, scroll_ goes from 0 to 32,
    // where 52 is the most allowed. The 2 units leave room for the caret's own width.
    scroll_ = std::clamp(scroll_, 0.f, std::max(0.f, full - inner.w + 2));
    Color ink = style::kInk;
    ink.a *= a;
    r.push_clip(inner);
    // The text box starts left of the clip by scroll_ and spans the whole text, so the clip alone
    // decides what is seen.
    r.draw_text(shown, s, {inner.x - scroll_, inner.y, full + 4, inner.h}, ink);
    r.pop_clip();
    if (focused_) draw_caret(r, inner, inner.x + caret_x - scroll_, a);
    return;
  }
  if (focused_) draw_caret(r, inner, inner.x, a);
}

void InputField::draw_caret(Renderer& r, const Rect& inner, float x, float alpha) {
  float h = std::min(inner.h - 8, size_ * 1.3f);
  Color ink = style::kInk;
  ink.a *= alpha;
  // Rounding x keeps the thin bar from falling between whole units.
  r.fill_rect({std::round(x), inner.y + (inner.h - h) / 2, 2, h}, ink);
}

void InputField::pointer_up(Vec2, bool inside) {
  if (inside) focus();
}

}  // namespace platform
