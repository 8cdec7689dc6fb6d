#pragma once
// The root of a screen layer. Canvases of a scene draw in ascending sort order; message boxes
// and overlays use high orders to sit on top.

#include <vector>

#include "platform/widgets/widget.h"

namespace platform {

class Canvas : public Widget {
  ESTANTE_COMPONENT(Canvas)
 public:
  Canvas() { raycast_target_ = false; color_ = {0, 0, 0, 0}; }
  int sort_order() const { return sort_order_; }
  void set_sort_order(int order) { sort_order_ = order; invalidate_screen(); }
  void describe(Fields& f) override {
    Widget::describe(f);
    f.integer("sort", sort_order_);
  }
  void draw(Renderer& r, const Rect& rect) override;

 private:
  int sort_order_ = 0;
};

class Scene;

// A scene's roots in the order they are drawn (ascending canvas sort order); input walks the
// same order backwards to find what is on top.
std::vector<Object*> roots_in_draw_order(const Scene& scene);

}  // namespace platform
