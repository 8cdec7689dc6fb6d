/*
 * Draws a text in its widget's colour and, when fitting is on, finds the largest size and longest
 * text that stay inside the rect. draw() asks fitted() for that result, which is kept until the
 * text, size, wrapping or rect size changes, because each trial measures text through the
 * renderer. Shrinking comes first, and the ellipsis is used only at the smallest size.
 */
#include "platform/widgets/label.h"

#include <vector>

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
  f.flag("fit", fit_);
  f.integer("min_size", min_size_);
  std::string align;
  f.text("align", align);  // "left", "center", "right", optionally with " top"/" middle"/" bottom"
  // An align left empty keeps the current alignment.
  if (!align.empty()) {
    style_.h = align.find("center") != std::string::npos ? HAlign::Center
               : align.find("right") != std::string::npos ? HAlign::Right : HAlign::Left;
    style_.v = align.find("middle") != std::string::npos ? VAlign::Middle
               : align.find("bottom") != std::string::npos ? VAlign::Bottom : VAlign::Top;
    // Plain "center" centres both ways, while "center top" stays at the top.
    if (align == "center") style_.v = VAlign::Middle;
  }
}

namespace {

bool inside(Renderer& r, const std::string& text, const TextStyle& s, const Rect& rect) {
  Vec2 size = r.measure_text(text, s, rect.w);
  return size.x <= rect.w + 0.5f && size.y <= rect.h + 0.5f;
}

// The longest start of the text that fits with an ellipsis after it, cut between characters.
std::string ellipsized(Renderer& r, const std::string& text, const TextStyle& s, const Rect& rect) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  // The caller has found that the whole text does not fit, so hi starts there; lo = 0, the bare
  // ellipsis, is taken without a test.
  std::size_t lo = 0, hi = starts.size();  // lo characters fit, hi do not
  while (hi - lo > 1) {
    std::size_t mid = (lo + hi) / 2;
    if (inside(r, text.substr(0, starts[mid]) + "…", s, rect)) lo = mid;
    else hi = mid;
  }
  std::string head = lo < starts.size() ? text.substr(0, starts[lo]) : text;
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return head + "…";
}

}  // namespace

const Label::Fitted& Label::fitted(Renderer& r, const Rect& rect) {
  Fitted& f = fitted_;
  if (f.source == text_ && f.base_size == style_.size && f.wrap == style_.wrap && f.w == rect.w && f.h == rect.h)
    return f;
  f = {text_, text_, style_.size, style_.size, style_.wrap, rect.w, rect.h};
  TextStyle s = style_;
  int floor = std::min(min_size_, style_.size);
  // With size 21 and min_size 16 the trials run 21, 19, 17, 16. A style already below min_size
  // keeps its own size.
  for (s.size = style_.size; s.size > floor && !inside(r, text_, s, rect); s.size = std::max(floor, s.size - 2)) {
  }
  f.size = s.size;
  if (!inside(r, text_, s, rect)) f.text = ellipsized(r, text_, s, rect);
  return f;
}

void Label::draw(Renderer& r, const Rect& rect) {
  Color c = color_;
  c.a *= fade_alpha();
  if (!fit_ || text_.empty()) {
    r.draw_text(text_, style_, rect, c);
    return;
  }
  const Fitted& f = fitted(r, rect);
  TextStyle s = style_;
  s.size = f.size;
  r.draw_text(f.text, s, rect, c);
}

}  // namespace platform
