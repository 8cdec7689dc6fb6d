#pragma once
// A text label: UTF-8 text with colour, size, alignment, wrapping and line breaks.

#include <string>

#include "platform/widgets/renderer.h"
#include "platform/widgets/widget.h"

namespace platform {

class Label : public Widget {
  ESTANTE_COMPONENT(Label)
 public:
  Label() { raycast_target_ = false; color_ = Color::rgb255(33, 33, 38); }
  const std::string& text() const { return text_; }
  void set_text(std::string text);
  const TextStyle& style() const { return style_; }
  void set_size(int size) { style_.size = size; invalidate_screen(); }
  void set_alignment(HAlign h, VAlign v) { style_.h = h; style_.v = v; invalidate_screen(); }
  void set_wrap(bool wrap) { style_.wrap = wrap; invalidate_screen(); }

  void describe(Fields& f) override;
  void draw(Renderer& r, const Rect& rect, float alpha) override;

 private:
  std::string text_;
  TextStyle style_;
};

}  // namespace platform
