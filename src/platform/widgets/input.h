#pragma once
// Delivers pointer and keyboard input to the widget under the finger. A press goes to the
// topmost raycast target under the point, and from there to the nearest widget (itself or a
// parent) that takes the pointer. A press that turns into a drag inside a scroll area hands the
// gesture to the scroll area. A widget held down gets pointer_held() every frame.
//
// As on a device, a newly loaded scene (in place or on top) takes no taps while it settles
// (kSettleSeconds), and a press that began before a load is cancelled: a double tap never
// carries into the next screen.
//
// The keyboard (input.cpp's sibling keyboard.cpp): Tab and Shift+Tab walk the focus through the
// reachable fields and buttons in reading order; Enter presses the focused button, or the
// screen's default button (a button marked "default" in its design); Escape is the back action,
// and with nothing open to close it presses the screen's back control (marked "back").

#include <cstdint>
#include <string>

#include "platform/scene/geometry.h"

union SDL_Event;

namespace platform {

class Engine;
class Widget;
class Object;
class Button;

enum class Key { Tab, BackTab, Enter, Escape, Left, Right, Home, End, Backspace, Delete, Paste };

class InputRouter {
 public:
  static constexpr double kSettleSeconds = 0.3;

  explicit InputRouter(Engine& engine) : engine_(engine) {}

  // Pointer events in logical screen pixels.
  void pointer_down(Vec2 p);
  void pointer_move(Vec2 p);
  void pointer_up(Vec2 p);
  void wheel(Vec2 p, float amount);
  // Text from the keyboard's text-input path, typed at the focused field.
  void text(const std::string& utf8);
  // A key; returns true when something took it.
  bool key(Key k);
  void key_backspace() { key(Key::Backspace); }
  void key_enter() { key(Key::Enter); }
  // Escape / the system's back action; returns true when something took it.
  bool key_escape() { return key(Key::Escape); }

  // An SDL event from the window; returns true when it asks the application to quit.
  bool handle_sdl(const SDL_Event& e);
  // Called once per frame: holds, and noticing scene loads.
  void frame();

  // True while a scene loaded in the last kSettleSeconds still settles: taps are ignored.
  bool settling();

  // The topmost raycast target under a point, and what would take a press there.
  Widget* hit(Vec2 p) const;
  Widget* target_at(Vec2 p) const;
  // Whether a tap at the object's centre would reach it (nothing covers it).
  bool reachable(const Object& o) const;
  bool pressing() const { return pressed_ != nullptr; }
  // The button that has the keyboard focus, if any (fields keep their own focus).
  Button* focused_button() const;

  // Whether the widget is still on its object in a loaded scene.
  static bool alive(const Engine& engine, const Object* object, const Widget* widget);

 private:
  void notice_loads();
  void cancel_press();
  void move_focus(bool forward);
  bool press_marked(bool back);
  bool edit_focused_field(Key k);
  void focus_button(Button* b);

  Engine& engine_;
  Widget* pressed_ = nullptr;
  Object* pressed_object_ = nullptr;
  Vec2 down_at_ = {0, 0};
  // Where the mouse last was, in logical pixels: the wheel event carries no logical position.
  Vec2 pointer_at_ = {0, 0};
  bool dragged_ = false;
  std::int64_t loads_seen_ = 0;
  double settled_at_ = 0;
  Button* focused_button_ = nullptr;
  Object* focused_button_object_ = nullptr;
};

}  // namespace platform
