/*
 * Places an object's children by rewriting their anchors and positions, and scrolls a content
 * object inside a view. Layout rearranges on each update but writes only what changed, then sizes
 * its own object from the extent of the children. ScrollArea holds its state in the content's
 * position, and the other methods derive overflow and bar position from that. The bar's listener
 * calls set_position(), which writes back to the bar without notifying, so the two do not call
 * each other in a loop.
 */
#include "platform/widgets/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/controls.h"
#include "platform/widgets/renderer.h"

namespace platform {

void Layout::describe(Fields& f) {
  Widget::describe(f);
  std::string kind;
  f.text("kind", kind);
  if (kind == "grid") kind_ = Kind::Grid;
  if (kind == "horizontal") kind_ = Kind::Horizontal;
  if (kind == "vertical") kind_ = Kind::Vertical;
  f.vec2("cell", cell_);
  f.vec2("spacing", spacing_);
  f.vec2("padding", padding_);
  f.integer("columns", columns_);
  f.flag("fit", fit_);
}

void Layout::update() {
  Widget::update();
  arrange();
}

void Layout::draw(Renderer& r, const Rect& rect) {
  Color c = color_;
  c.a *= fade_alpha();
  r.fill_rect(rect, c);
}

void Layout::arrange() {
  Object& o = object();
  Vec2 size = o.size();
  // Undoes the object's own scale, since children are placed in unscaled units; the small floor
  // avoids a division by zero.
  float width = o.screen_rect().w / std::max(0.0001f, o.local_scale().x);
  int cols = 1;
  if (kind_ == Kind::Grid) {
    // n cells have n - 1 gaps, hence the one spacing added: width 640, cell 200 and spacing 10
    // give 650 / 210, so 3 columns. At least one column remains in a narrow object.
    cols = columns_ > 0 ? columns_
                        : std::max(1, static_cast<int>((width - 2 * padding_.x + spacing_.x) / (cell_.x + spacing_.x)));
  }
  int i = 0;
  float x = padding_.x, y = padding_.y, extent = 0;
  for (auto& child : o.children()) {
    // Skipped children take no slot, so the later ones close the gap.
    if (!child->active_self() || child->destroying()) continue;
    RectLayout& l = child->layout();
    Vec2 csize = kind_ == Kind::Grid ? cell_ : l.size;
    Vec2 pos;
    if (kind_ == Kind::Grid) {
      pos = {padding_.x + (i % cols) * (cell_.x + spacing_.x), padding_.y + (i / cols) * (cell_.y + spacing_.y)};
      extent = pos.y + cell_.y;
    } else if (kind_ == Kind::Vertical) {
      pos = {padding_.x, y};
      y += csize.y + spacing_.y;
      extent = y - spacing_.y;
    } else {
      pos = {x, padding_.y};
      x += csize.x + spacing_.x;
      extent = x - spacing_.x;
    }
    // A position refers to the child's pivot: a 200 wide cell at x 210 with pivot 0.5 is placed at
    // 310.
    Vec2 want_pos{pos.x + l.pivot.x * csize.x, pos.y + l.pivot.y * csize.y};
    // In a column, a child anchored across the width keeps its stretch and gets x 0; other anchors
    // are reset to the top left, which the positions count from.
    bool stretch_x = kind_ == Kind::Vertical && l.anchor_min.x != l.anchor_max.x;
    if (!stretch_x && (l.anchor_min.x != 0 || l.anchor_max.x != 0)) { l.anchor_min.x = l.anchor_max.x = 0; }
    if (l.anchor_min.y != 0 || l.anchor_max.y != 0) { l.anchor_min.y = l.anchor_max.y = 0; }
    if (stretch_x) want_pos.x = 0;
    // Writing only on a difference keeps a settled layout from asking for a redraw each frame.
    if (l.position != want_pos || (kind_ == Kind::Grid && l.size != csize)) {
      l.position = want_pos;
      if (kind_ == Kind::Grid) l.size = csize;
      invalidate_screen();
    }
    ++i;
  }
  if (!fit_) return;
  Vec2 fitted = size;
  if (kind_ == Kind::Horizontal) fitted.x = extent + padding_.x;
  else fitted.y = extent + padding_.y;
  // A height stretched between anchors follows the parent, so it is not overwritten here.
  if (o.layout().anchor_min.y != o.layout().anchor_max.y && kind_ != Kind::Horizontal) return;
  if (fitted != size) o.set_size(fitted);
}

// ---- ScrollArea ----

void ScrollArea::describe(Fields& f) {
  Widget::describe(f);
  f.object("content", content_);
  f.component("scrollbar", bar_);
  f.flag("vertical", vertical_);
}

float ScrollArea::overflow() const {
  if (!content_) return 0;
  Rect view = object().screen_rect(), c = content_->screen_rect();
  return std::max(0.f, vertical_ ? c.h - view.h : c.w - view.w);
}

void ScrollArea::clamp_content() {
  if (!content_) return;
  float over = overflow();
  Vec2 p = content_->anchored_position();
  // Content is anchored at the top-left of the area; scrolling moves it up or left.
  float& axis = vertical_ ? p.y : p.x;
  // Content 1000 high in a view of 400 may sit from -600 to 0; at -150, position() gives 0.25.
  axis = std::clamp(axis, -over, 0.f);
  if (p != content_->anchored_position()) content_->set_anchored_position(p);
}

float ScrollArea::position() const {
  if (!content_) return 0;
  float over = overflow();
  if (over <= 0) return 0;
  Vec2 p = content_->anchored_position();
  return std::clamp(-(vertical_ ? p.y : p.x) / over, 0.f, 1.f);
}

void ScrollArea::set_position(float t) {
  if (!content_) return;
  Vec2 p = content_->anchored_position();
  (vertical_ ? p.y : p.x) = -std::clamp(t, 0.f, 1.f) * overflow();
  content_->set_anchored_position(p);
  sync_bar();
}

void ScrollArea::scroll_by(float pixels) {
  if (!content_) return;
  Vec2 p = content_->anchored_position();
  (vertical_ ? p.y : p.x) -= pixels;
  content_->set_anchored_position(p);
  clamp_content();
  sync_bar();
}

void ScrollArea::sync_bar() {
  if (!bar_) return;
  Rect view = object().screen_rect();
  float total = content_ ? (vertical_ ? content_->screen_rect().h : content_->screen_rect().w) : 0;
  float visible = vertical_ ? view.h : view.w;
  bar_->set_handle_size(total > 0 ? std::min(1.f, visible / total) : 1.f);
  bar_->set_value_without_notify(position());
}

void ScrollArea::update() {
  Widget::update();
  // The listener is added on the first update that has a bar, and a non-zero id stops later
  // updates from adding another.
  if (bar_ && !bar_listener_)
    bar_listener_ = bar_->on_value_changed().add_listener([this](const Value& v) { set_position(v.as_float()); });
  // Repeated each frame because the content or the view may have changed size since the last
  // scroll.
  clamp_content();
  sync_bar();
}

void ScrollArea::draw(Renderer& r, const Rect& rect) {
  Color c = color_;
  c.a *= fade_alpha();
  r.fill_rect(rect, c);
}

void ScrollArea::pointer_down(Vec2 p) { last_ = p; }

void ScrollArea::pointer_drag(Vec2 p) {
  float d = vertical_ ? last_.y - p.y : last_.x - p.x;
  last_ = p;
  scroll_by(d);
}

}  // namespace platform
