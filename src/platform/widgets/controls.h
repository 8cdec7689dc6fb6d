#pragma once
// The touchable controls: button, toggle, slider, scroll bar and text input field.

#include <string>

#include "platform/widgets/widget.h"

namespace platform {

class Image;
class Renderer;

// A button tints its object's image (or draws a plain face when the object has none) and raises
// on_click for a tap that ends on it; on_press, on_release and on_hold (every frame while held)
// serve long presses; one whose design gives hold_frames shows the hold building up (a dimming
// and a bar filling over that many frames held). A design may mark it as its screen's default button (Enter presses it) or
// back control (the back action presses it when nothing else is open).
class Button : public Widget {
  ESTANTE_COMPONENT(Button)
 public:
  Button() { color_ = {0, 0, 0, 0}; }
  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  bool pressed() const { return pressed_; }
  Event& on_click() { return on_click_; }
  Event& on_press() { return on_press_; }
  Event& on_release() { return on_release_; }
  Event& on_hold() { return on_hold_; }
  // The label text of this button's first Label child, if any.
  std::string label_text() const;
  // Taps it as a finger would, without pointer positions.
  void click();
  bool is_default() const { return default_; }
  bool is_back() const { return back_; }
  bool focused() const { return focused_; }
  void set_focused(bool on);
  // How far a long press has built up, 0 to 1 (0 without hold_frames).
  float hold_progress() const;

  void describe(Fields& f) override;
  void draw(Renderer& r, const Rect& rect) override;
  bool wants_pointer() const override { return true; }
  void pointer_down(Vec2) override;
  void pointer_up(Vec2, bool inside) override;
  void pointer_held() override;
  void pointer_cancel() override;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool default_ = false, back_ = false, focused_ = false;
  int hold_frames_ = 0, held_frames_ = 0;
  Color pressed_tint_ = Color::rgb255(200, 200, 200);
  Color disabled_tint_ = Color::rgb255(200, 200, 200, 128);
  Event on_click_, on_press_, on_release_, on_hold_;
};

class Toggle : public Widget {
  ESTANTE_COMPONENT(Toggle)
 public:
  Toggle() { color_ = {0, 0, 0, 0}; }
  bool is_on() const { return on_; }
  // Whether a change of state raises on_value_changed (No: a screen restoring a saved state).
  enum class Notify { Yes, No };
  void set_on(bool on, Notify notify = Notify::Yes);
  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; invalidate_screen(); }
  Event& on_value_changed() { return on_changed_; }
  Object* checkmark() const { return checkmark_; }

  void describe(Fields& f) override;
  void start() override;
  void draw(Renderer& r, const Rect& rect) override;
  bool wants_pointer() const override { return true; }
  void pointer_up(Vec2, bool inside) override;

 private:
  void sync_checkmark();
  bool on_ = false;
  bool interactable_ = true;
  Object* checkmark_ = nullptr;
  Event on_changed_;
};

class Slider : public Widget {
  ESTANTE_COMPONENT(Slider)
 public:
  float value() const { return value_; }
  void set_value(float v);  // clamps, raises on_value_changed when it changes
  void set_value_without_notify(float v);
  float min() const { return min_; }
  float max() const { return max_; }
  void set_range(float min, float max);
  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; invalidate_screen(); }
  bool dragging() const { return dragging_; }
  Event& on_value_changed() { return on_changed_; }
  Event& on_press() { return on_press_; }
  Event& on_release() { return on_release_; }
  float normalized() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

  void describe(Fields& f) override;
  void draw(Renderer& r, const Rect& rect) override;
  bool wants_pointer() const override { return true; }
  void pointer_down(Vec2 p) override;
  void pointer_drag(Vec2 p) override;
  void pointer_up(Vec2 p, bool inside) override;
  void pointer_cancel() override;

 private:
  void set_from_point(Vec2 p);
  float value_ = 0, min_ = 0, max_ = 1;
  bool whole_numbers_ = false;
  bool interactable_ = true;
  bool dragging_ = false;
  Color track_ = Color::rgb255(220, 220, 228);
  Color fill_ = Color::rgb255(237, 33, 57);
  Color handle_ = Color::rgb255(255, 255, 255);
  Event on_changed_, on_press_, on_release_;
};

class Scrollbar : public Widget {
  ESTANTE_COMPONENT(Scrollbar)
 public:
  float value() const { return value_; }
  void set_value(float v);
  void set_value_without_notify(float v);
  float handle_size() const { return size_; }
  void set_handle_size(float s);
  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; invalidate_screen(); }
  bool vertical() const { return vertical_; }
  // Whether there is anything to scroll: the handle is shorter than the track.
  bool overflows() const { return size_ < 0.999f; }
  Event& on_value_changed() { return on_changed_; }

  void describe(Fields& f) override;
  void draw(Renderer& r, const Rect& rect) override;
  bool wants_pointer() const override { return true; }
  void pointer_down(Vec2 p) override { pointer_drag(p); }
  void pointer_drag(Vec2 p) override;

 private:
  float value_ = 0, size_ = 0.2f;
  bool vertical_ = true, interactable_ = true;
  Event on_changed_;
};

class InputField : public Widget {
  ESTANTE_COMPONENT(InputField)
 public:
  InputField() { color_ = Color::rgb255(255, 255, 255); }
  const std::string& text() const { return text_; }
  void set_text(std::string text);  // raises on_value_changed
  bool password() const { return password_; }
  void set_password(bool on) { password_ = on; invalidate_screen(); }
  bool focused() const { return focused_; }
  void focus();
  void blur();  // raises on_end_edit
  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }
  Event& on_value_changed() { return on_changed_; }
  Event& on_end_edit() { return on_end_edit_; }
  // Typing, as the keyboard delivers it, at the caret (a byte offset at a character boundary).
  // Control characters (a pasted line break) are dropped.
  void type_text(const std::string& utf8);
  void backspace();
  void delete_forward();
  enum class Caret { Left, Right, Home, End };
  void move_caret(Caret where);
  std::size_t caret() const { return caret_; }
  int text_size() const { return size_; }
  // The text as drawn: a password field shows one "*" a character.
  std::string shown_text() const;

  // The field that has the keyboard, if any.
  static InputField* focused_field();

  void describe(Fields& f) override;
  void on_disable() override;
  void on_destroy() override;
  void draw(Renderer& r, const Rect& rect) override;
  bool wants_pointer() const override { return true; }
  void pointer_up(Vec2, bool inside) override;

 private:
  void draw_caret(Renderer& r, const Rect& inner, float x, float alpha);
  std::string text_, placeholder_;
  std::size_t caret_ = 0;
  float scroll_ = 0;  // pixels of the text scrolled out at the left, so the caret shows
  bool password_ = false, focused_ = false, interactable_ = true;
  int size_ = 24, limit_ = 0;
  Event on_changed_, on_end_edit_;
};

}  // namespace platform
