#pragma once
// Containers: a layout that places its active children in a grid, a column or a row (and can
// grow to fit them), and a scroll area that clips its content and scrolls it by dragging.

#include "platform/widgets/widget.h"

namespace platform {

class Scrollbar;

class Layout : public Widget {
  ESTANTE_COMPONENT(Layout)
 public:
  enum class Kind { Grid, Vertical, Horizontal };
  Layout() { raycast_target_ = false; color_ = {0, 0, 0, 0}; }
  void describe(Fields& f) override;
  void update() override;
  // Places the children now (also done every frame).
  void arrange();
  void draw(Renderer& r, const Rect& rect) override;

 private:
  Kind kind_ = Kind::Vertical;
  Vec2 cell_ = {200, 200};
  Vec2 spacing_ = {10, 10};
  Vec2 padding_ = {0, 0};
  int columns_ = 0;  // grid: 0 fits as many as the width allows
  bool fit_ = true;  // grow the object's size to hold every child
};

class ScrollArea : public Widget {
  ESTANTE_COMPONENT(ScrollArea)
 public:
  ScrollArea() { color_ = {0, 0, 0, 0}; }
  Object* content() const { return content_; }
  // 0 at the start (top or left), 1 at the end.
  float position() const;
  void set_position(float t);
  void scroll_by(float pixels);

  void describe(Fields& f) override;
  void update() override;
  void draw(Renderer& r, const Rect& rect) override;
  bool clips_children() const override { return true; }
  bool wants_pointer() const override { return true; }
  bool scrolls() const override { return true; }
  void pointer_down(Vec2 p) override;
  void pointer_drag(Vec2 p) override;
  void scroll_wheel(float amount) override { scroll_by(-amount * 60); }

 private:
  float overflow() const;
  void clamp_content();
  void sync_bar();
  Object* content_ = nullptr;
  Scrollbar* bar_ = nullptr;
  bool vertical_ = true;
  Vec2 last_ = {0, 0};
  int bar_listener_ = 0;
};

}  // namespace platform
