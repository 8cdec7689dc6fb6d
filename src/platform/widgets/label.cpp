#include "platform/widgets/label.h"

namespace platform {

void Label::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  invalidate_screen();
}

void Label::describe(Fields& f) {
  Widget::describe(f);
  f.text("text", text_);
  f.integer("size", style_.size);
  f.flag("bold", style_.bold);
  f.flag("wrap", style_.wrap);
  std::string align;
  f.text("align", align);  // "left", "center", "right", optionally with " top"/" middle"/" bottom"
  if (!align.empty()) {
    style_.h = align.find("center") != std::string::npos ? HAlign::Center
               : align.find("right") != std::string::npos ? HAlign::Right : HAlign::Left;
    style_.v = align.find("middle") != std::string::npos ? VAlign::Middle
               : align.find("bottom") != std::string::npos ? VAlign::Bottom : VAlign::Top;
    if (align == "center") style_.v = VAlign::Middle;
  }
}

void Label::draw(Renderer& r, const Rect& rect, float alpha) {
  Color c = color_;
  c.a *= alpha * fade_alpha();
  r.draw_text(text_, style_, rect, c);
}

}  // namespace platform
