#pragma once
// A text label: UTF-8 text with colour, size, alignment, wrapping and line breaks. A label that
// fits ("fit": true) stays inside its rect at any length: its letters shrink step by step down to
// min_size, and what still does not fit ends in an ellipsis.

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
  bool fits() const { return fit_; }
  void set_fit(bool on) { fit_ = on; invalidate_screen(); }

  void describe(Fields& f) override;
  void draw(Renderer& r, const Rect& rect) override;

 private:
  // What a fitting label draws, worked out once for its text, style and rect.
  struct Fitted {
    std::string source, text;
    int base_size = 0, size = 0;
    bool wrap = false;
    float w = -1, h = -1;
  };
  const Fitted& fitted(Renderer& r, const Rect& rect);
  std::string text_;
  TextStyle style_;
  bool fit_ = false;
  int min_size_ = 16;
  Fitted fitted_;
};

}  // namespace platform
