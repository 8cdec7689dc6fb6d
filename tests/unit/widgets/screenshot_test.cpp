// Headless drawing into PNG files: a label's glyphs (accents included) appear where the label
// is and nowhere else; colours, canvas order, clipping, pictures and fills come out as designed.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "platform/io/picture_codec.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/renderer.h"
#include "unit/scene/engine_fixture.h"

namespace {

using platform::Picture;
using platform::Rect;

// Spells a rect out for failure messages, so a failed alignment case shows where the ink really
// was.
std::string text_of(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
  return s.str();
}

// Alpha is left out, so two pixels are equal when their red, green and blue match exactly, with no
// tolerance.
struct Pixel {
  int r, g, b;
  friend bool operator==(Pixel, Pixel) = default;
};

// The picture holds four bytes a pixel, row after row: in a picture 1280 wide, pixel (2, 1) starts
// at byte (1280 + 2) * 4 = 5128. Nothing checks the range, so x and y must lie inside the picture.
Pixel pixel_at(const Picture& p, int x, int y) {
  const auto* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
  return {px[0], px[1], px[2]};
}

// Pixels that differ between two pictures, inside and outside a rect.
struct Difference {
  int inside = 0, outside = 0;
};
// Both pictures must have the same size, since the loops run over a's size and read b at the same
// places. Callers that don't care where the change is pass an empty rect and read the total from
// outside.
Difference compare(const Picture& a, const Picture& b, const Rect& where) {
  Difference d;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!(pixel_at(a, x, y) == pixel_at(b, x, y)))
        (where.contains({static_cast<float>(x), static_cast<float>(y)}) ? d.inside : d.outside)++;
  return d;
}

// Tests change the loaded scene, take a shot and check its pixels, either against fixed colours or
// against a second shot taken with one thing changed.
class ScreenshotTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    // The rects are chosen to overlap. Blue covers 100 to 200 and red 150 to 250 on both axes, so
    // their shared corner shows the canvas order. "Grande" reaches 100 px past the right edge of
    // its scroll area, so there is something to clip between x 500 and 600.
    scene("Tela", R"({"objects": [
      {"name": "Fundo", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas", "color": [255, 255, 255]}],
       "children": [
        {"name": "Aviso", "rect": {"anchor": "center", "size": [600, 80]},
         "components": [{"type": "Label", "text": "Não foi possível", "size": 36, "align": "center"}]},
        {"name": "Azul", "rect": {"anchor": "top-left", "pos": [100, 100], "size": [100, 100]},
         "components": [{"type": "Image", "color": [20, 40, 200]}]},
        {"name": "Janela", "rect": {"anchor": "top-left", "pos": [400, 100], "size": [100, 100]},
         "components": [{"type": "ScrollArea"}],
         "children": [{"name": "Grande", "rect": {"anchor": "stretch", "margin": [0, 0, -100, 0]},
                       "components": [{"type": "Image", "color": [0, 160, 0]}]}]}]},
      {"name": "Por cima", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas", "sort": 3}],
       "children": [{"name": "Vermelho", "rect": {"anchor": "top-left", "pos": [150, 150], "size": [100, 100]},
                     "components": [{"type": "Image", "color": [237, 33, 57]}]}]}
    ]})");
    start();
    load("Tela");
    engine().run_frames(1);
    renderer_ = platform::Renderer::create(platform::Renderer::Mode::Headless, {1280, 720}, assets().path());
    // Every shot goes through this pointer. A fatal failure in SetUp keeps the test body from
    // running with a null renderer.
    ASSERT_NE(renderer_, nullptr);
  }

  // Draws the loaded scenes and reads the frame back from its PNG file.
  Picture shot(const std::string& name) {
    // Drawing doesn't advance the engine, so a shot shows the scene as the test has just left it.
    // Going through the file puts the PNG writing and reading under test too. A name may be
    // reused: the file is overwritten, but pictures already returned are in memory.
    renderer_->draw_frame(engine());
    std::string file = assets().file(name + ".png");
    EXPECT_TRUE(renderer_->save_png(file));
    auto picture = platform::load_picture_file(file);
    // The ASSERT macros need a function that returns void, so a failure here is recorded and an
    // empty picture is returned.
    EXPECT_TRUE(picture.has_value());
    return picture ? *picture : Picture{};
  }

  std::unique_ptr<platform::Renderer> renderer_;
};

TEST_F(ScreenshotTest, ALabelsGlyphsShowWhereTheLabelIs) {
  // The two shots differ only in whether the label is active, so every differing pixel belongs to
  // its text.
  Rect where = find("Aviso").screen_rect();
  find("Aviso").set_active(false);
  Picture blank = shot("blank");
  find("Aviso").set_active(true);
  Picture label = shot("label");
  // The size is checked first because compare indexes this picture by the other one's rows and
  // columns.
  ASSERT_EQ(label.width, 1280);
  ASSERT_EQ(label.height, 720);

  Difference d = compare(blank, label, where);
  EXPECT_GT(d.inside, 1000);  // a 36 px line of sixteen glyphs
  EXPECT_EQ(d.outside, 0);

  get<platform::Label>("Aviso").set_text("Nao foi possivel");
  Picture plain = shot("plain");
  EXPECT_GT(compare(plain, label, where).inside, 0);  // the tilde and the accent are drawn
}

// The box around the pixels that differ between two pictures (empty when none do).
Rect ink_box(const Picture& a, const Picture& b) {
  // The box starts inside out, so the first differing pixel sets all four edges. If x1 is still -1
  // after the loops, no pixel differed.
  int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!(pixel_at(a, x, y) == pixel_at(b, x, y))) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  // The edges found are themselves part of the ink, hence the + 1: a single pixel at (5, 7) gives
  // {5, 7, 1, 1}.
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

// A name of 100 000 characters is rendered only as far as it can show (what that costs is the
// benchmarks' to measure): what shows is what its start alone shows, wrapped or on one line.
TEST_F(ScreenshotTest, AVeryLongTextShowsAsItsStartDoes) {
  // The repeated phrase is 27 bytes long in UTF-8, and the loop counts bytes, not characters.
  std::string long_text;
  while (long_text.size() < 100000) long_text += "Inglês Básico 7, lição ";
  auto& label = get<platform::Label>("Aviso");
  // The design centres this label. Aligned left and top, the text starts at the same point
  // whatever its length, so the short and the long text can be compared pixel by pixel.
  label.set_alignment(platform::HAlign::Left, platform::VAlign::Top);
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapped" : "one line");
    label.set_wrap(wrap);
    label.set_text("");
    Picture blank = shot("blank");
    // Wrapped text has to fill lines down past the bottom edge and so needs a longer start than a
    // single line does. Both cuts are in bytes and fall between characters: 480 is 17 phrases and
    // 21 bytes, ending after "li". Another length could split an accented letter.
    label.set_text(long_text.substr(0, wrap ? 3000 : 480));  // already past the screen's edge
    Picture start = shot("start");
    label.set_text(long_text);
    Picture whole = shot("whole");
    EXPECT_EQ(compare(start, whole, {}).outside, 0);
    // Two empty pictures would also be equal, so this makes sure the match above compares real
    // text.
    EXPECT_GT(compare(whole, blank, {}).outside, 1000) << "something is drawn";
  }
}

TEST_F(ScreenshotTest, LabelsAlignWrapAndBreakLinesInTheirColour) {
  auto& label = get<platform::Label>("Aviso");  // a 600 x 80 box at 340, 320; 36 px text
  find("Aviso").set_active(false);
  Picture blank = shot("blank");
  find("Aviso").set_active(true);
  // The box is centred on the 1280 x 720 screen: (1280 - 600) / 2 = 340 and (720 - 80) / 2 = 320.
  const float left = 340, right = 940, top = 320, bottom = 400;
  struct Case {
    const char* what;
    std::string text;
    platform::HAlign h;
    platform::VAlign v;
    bool wrap;
    // Judges the box around the drawn ink. The lambdas capture the edges above by reference, so
    // they are valid only within this test.
    std::function<bool(const Rect&)> holds;
  };
  // The limits leave room because glyphs don't fill their line: there is a little space beside
  // them and more above and below. For height, one line of 36 px text leaves less than 45 px of
  // ink and two lines more than 60, which tells wrapped from unwrapped text. The line break case
  // has wrapping off, so only the break itself can start its second line.
  const Case cases[] = {
      {"left and top", "Olá", platform::HAlign::Left, platform::VAlign::Top, true,
       [&](const Rect& r) { return r.x - left < 6 && r.y - top < 14; }},
      {"right and bottom", "Olá", platform::HAlign::Right, platform::VAlign::Bottom, true,
       [&](const Rect& r) { return right - (r.x + r.w) < 6 && bottom - (r.y + r.h) < 14; }},
      {"centred", "Olá", platform::HAlign::Center, platform::VAlign::Middle, true,
       [&](const Rect& r) { return std::abs(r.center().x - 640) < 4 && std::abs(r.center().y - 360) < 6; }},
      {"a long line wraps inside the box", "uma frase longa que não cabe numa linha desta caixa",
       platform::HAlign::Left, platform::VAlign::Top, true,
       [&](const Rect& r) { return r.h > 60 && r.x + r.w <= right; }},
      {"without wrapping it runs on", "uma frase longa que não cabe numa linha desta caixa", platform::HAlign::Left,
       platform::VAlign::Top, false, [&](const Rect& r) { return r.h < 45 && r.x + r.w >= right; }},
      {"a line break starts a new line", "Não\nfoi", platform::HAlign::Left, platform::VAlign::Top, false,
       [&](const Rect& r) { return r.h > 60; }},
  };
  label.set_color(platform::Color::rgb255(237, 33, 57));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    label.set_text(c.text);
    label.set_alignment(c.h, c.v);
    label.set_wrap(c.wrap);
    Picture p = shot("label");
    Rect ink = ink_box(blank, p);
    EXPECT_TRUE(c.holds(ink)) << text_of(ink);
    // Glyph edges blend with the white behind them, so only the solid inner pixels match the
    // colour exactly, and a modest count is enough. If nothing was drawn, the ink box is empty,
    // the loops don't run and the count of 0 fails.
    int in_colour = 0;
    for (int y = static_cast<int>(ink.y); y < ink.y + ink.h; ++y)
      for (int x = static_cast<int>(ink.x); x < ink.x + ink.w; ++x) in_colour += pixel_at(p, x, y) == Pixel{237, 33, 57};
    EXPECT_GT(in_colour, 20);
  }
}

TEST_F(ScreenshotTest, ColoursOrderAndClippingComeOutAsDesigned) {
  Picture p = shot("pixels");
  struct Case {
    const char* what;
    int x, y;
    Pixel expected;
  };
  // Point (175, 175) lies in both the blue and the red square, while (120, 120) is in blue alone.
  // The scroll area ends at x 500: its green content shows at 450, and at 550, where that content
  // would continue, the canvas shows instead.
  const Case cases[] = {
      {"an image in its colour", 120, 120, {20, 40, 200}},
      {"a canvas of a higher order on top", 175, 175, {237, 33, 57}},
      {"the canvas colour around", 50, 50, {255, 255, 255}},
      {"content inside a scroll area", 450, 150, {0, 160, 0}},
      {"content clipped outside it", 550, 150, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pixel got = pixel_at(p, c.x, c.y);
    // The test framework has no printer for Pixel, so the three channels are added to the message
    // by hand.
    EXPECT_EQ(got, c.expected) << got.r << ", " << got.g << ", " << got.b;
  }
}

// A square of the screen at x, 100, 100 px wide, under the background.
platform::Object& square(platform::Object& parent, const std::string& name, float x) {
  platform::Object& o = parent.add_child(name);
  // With anchors and pivot at zero, the position is that of the square's top left corner, measured
  // from the parent's. It equals the screen position only because the parent passed in, "Fundo",
  // stretches over the whole screen.
  o.layout().anchor_min = o.layout().anchor_max = o.layout().pivot = {0, 0};
  o.layout().position = {x, 100};
  o.layout().size = {100, 100};
  return o;
}

TEST_F(ScreenshotTest, PicturesAndFillsComeOutAsDesigned) {
  // A sprite of two columns, yellow then cyan, and a one-pixel magenta frame for a raw image.
  Picture columns{2, 2, {255, 200, 0, 255, 0, 200, 255, 255, 255, 200, 0, 255, 0, 200, 255, 255}};
  auto png = platform::encode_png(columns);
  // The sprite is loaded by its path below the assets folder, so the file must be there before it
  // can be drawn. The raw image below takes its picture straight from memory.
  engine_test::write_file(assets().file("images/colunas.png"), std::string(png.begin(), png.end()));
  platform::Object& back = find("Fundo");
  square(back, "Sprite", 700).add<platform::Image>().set_sprite("images/colunas.png");
  square(back, "Quadro", 820).add<platform::RawImage>().set_picture(Picture{1, 1, {200, 0, 200, 255}});
  for (auto [name, x, method] : {std::tuple{"Meia", 940.f, platform::FillMethod::Horizontal},
                                 std::tuple{"Quarto", 1060.f, platform::FillMethod::Vertical}}) {
    auto& image = square(back, name, x).add<platform::Image>();
    image.set_color(platform::Color::rgb255(0, 160, 0));
    image.set_fill_method(method);
    // The horizontal square starts at x 940, so half of it ends at 990. The vertical one spans y
    // 100 to 200 and fills from the bottom, so a quarter covers 175 to 200.
    image.set_fill_amount(method == platform::FillMethod::Horizontal ? 0.5f : 0.25f);
  }
  engine().run_frames(1);
  Picture p = shot("pictures");
  struct Case {
    const char* what;
    int x, y;
    Pixel expected;
  };
  // Points are kept away from the borders between colours. The sprite's two columns are stretched
  // to 50 px each and meet at x 750, where scaling may mix them, so they are read at 710 and 790.
  const Case cases[] = {
      {"the sprite's left column", 710, 150, {255, 200, 0}},
      {"the sprite's right column", 790, 150, {0, 200, 255}},
      {"a raw image's picture", 870, 150, {200, 0, 200}},
      {"a horizontal fill of a half from the left", 960, 150, {0, 160, 0}},
      {"and nothing past its half", 1020, 150, {255, 255, 255}},
      {"a vertical fill of a quarter from the bottom", 1110, 190, {0, 160, 0}},
      {"and nothing above its quarter", 1110, 150, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pixel got = pixel_at(p, c.x, c.y);
    EXPECT_EQ(got, c.expected) << got.r << ", " << got.g << ", " << got.b;
  }
}

}  // namespace
