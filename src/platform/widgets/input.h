#pragma once
// Delivers pointer and keyboard input to the widget under the finger. A press goes to the
// topmost raycast target under the point, and from there to the nearest widget (itself or a
// parent) that takes the pointer. A press that turns into a drag inside a scroll area hands the
// gesture to the scroll area. A widget held down gets pointer_held() every frame.

#include <deque>
#include <string>

#include "platform/scene/geometry.h"

union SDL_Event;

namespace platform {

class Engine;
class Widget;
class Object;

class InputRouter {
 public:
  explicit InputRouter(Engine& engine) : engine_(engine) {}

  // Pointer events in logical screen pixels.
  void pointer_down(Vec2 p);
  void pointer_move(Vec2 p);
  void pointer_up(Vec2 p);
  void wheel(Vec2 p, float amount);
  void text(const std::string& utf8);
  void key_backspace();
  void key_enter();
  // Escape / the system's back action; returns true when something (an alert) took it.
  bool key_escape();

  // An SDL event from the window; returns true when it asks the application to quit.
  bool handle_sdl(const SDL_Event& e);
  // Called once per frame: holds.
  void frame();

  // The topmost raycast target under a point, and what would take a press there.
  Widget* hit(Vec2 p) const;
  Widget* target_at(Vec2 p) const;
  bool pressing() const { return pressed_ != nullptr; }

 private:
  Engine& engine_;
  Widget* pressed_ = nullptr;
  Object* pressed_object_ = nullptr;
  Vec2 down_at_{0, 0};
  // Where the mouse last was, in logical pixels: the wheel event carries no logical position.
  Vec2 pointer_at_{0, 0};
  bool dragged_ = false;
};

}  // namespace platform
