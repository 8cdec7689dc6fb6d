// Character-by-character reveal of a text with rich-text tags: the text is cut only between
// visible characters (whole UTF-8 sequences), and tags are never cut.

#include <cctype>
#include <string>
#include <vector>

#include "platform/tween/tween.h"

namespace platform::tween {
namespace {

struct Piece {
  std::size_t begin, end;
  bool tag;
  bool closing;
};

std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// A tag is "<name...>" or "</name>" with no '<' inside; anything else is shown as typed.
std::size_t tag_end(const std::string& s, std::size_t at) {
  std::size_t i = at + 1;
  if (i < s.size() && s[i] == '/') ++i;
  if (i >= s.size() || !std::isalpha(static_cast<unsigned char>(s[i]))) return std::string::npos;
  for (; i < s.size(); ++i) {
    if (s[i] == '>') return i + 1;
    if (s[i] == '<') return std::string::npos;
  }
  return std::string::npos;
}

std::vector<Piece> pieces(const std::string& s) {
  std::vector<Piece> out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '<') {
      std::size_t end = tag_end(s, i);
      if (end != std::string::npos) {
        out.push_back({i, end, true, s[i + 1] == '/'});
        i = end;
        continue;
      }
    }
    std::size_t end = std::min(s.size(), i + utf8_length(static_cast<unsigned char>(s[i])));
    out.push_back({i, end, false, false});
    i = end;
  }
  return out;
}

}  // namespace

int visible_length(const std::string& text) {
  int n = 0;
  for (auto& p : pieces(text)) n += p.tag ? 0 : 1;
  return n;
}

// Tags before a shown character come with it; closing tags right after the last one close it.
std::string reveal_prefix(const std::string& text, int visible) {
  std::string out;
  int shown = 0;
  auto all = pieces(text);
  std::size_t i = 0;
  for (; i < all.size() && shown < visible; ++i) {
    out.append(text, all[i].begin, all[i].end - all[i].begin);
    if (!all[i].tag) ++shown;
  }
  for (; i < all.size() && all[i].tag && all[i].closing; ++i) out.append(text, all[i].begin, all[i].end - all[i].begin);
  return out;
}

}  // namespace platform::tween
