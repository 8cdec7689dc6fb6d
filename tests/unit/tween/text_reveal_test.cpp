/*
 * Pins down how tagged text is cut to a number of visible characters: tags cost nothing and are
 * kept whole, and an accented letter counts once.
 */
#include <gtest/gtest.h>

#include "platform/tween/tween.h"

namespace platform::tween {
namespace {

struct Reveal {
  const char* text;
  int visible;
  const char* shown;
};

TEST(TextReveal, CutsOnlyBetweenWholeCharactersAndKeepsTagsWhole) {
  // With 2 visible characters "<b>ab</b>c" keeps the closing tag after b, with 1 it stops before
  // it; a count beyond the text, 9 for "Oi", gives everything.
  const Reveal cases[] = {
      {"Olá", 0, ""},
      {"Olá", 2, "Ol"},
      {"Olá", 3, "Olá"},
      {"ação", 2, "aç"},
      {"<b>ab</b>c", 1, "<b>a"},
      {"<b>ab</b>c", 2, "<b>ab</b>"},
      {"<b>ab</b>c", 3, "<b>ab</b>c"},
      {"x<color=#ff0000>é</color>!", 2, "x<color=#ff0000>é</color>"},
      {"a < b", 3, "a <"},  // a lone "<" is a character
      {"<size=20>Oi", 9, "<size=20>Oi"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.visible);
    EXPECT_EQ(reveal_prefix(c.text, c.visible), c.shown);
  }
}

TEST(TextReveal, CountsVisibleCharacters) {
  EXPECT_EQ(visible_length("Olá"), 3);
  EXPECT_EQ(visible_length("<b>Lição</b> 1"), 7);
  EXPECT_EQ(visible_length("<i></i>"), 0);
}

}  // namespace
}  // namespace platform::tween
