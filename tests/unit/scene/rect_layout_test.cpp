// Rect layout on a 1280 x 720 screen: anchor presets, pivots, sizes and margins of designs give
// the expected screen rects, also inside a parent scaled to one half.

#include <sstream>
#include <string>

#include "platform/scene/design_loader.h"
#include "unit/scene/engine_fixture.h"

namespace {

using platform::Rect;

// Used for failure messages, where both rects need to be readable side by side.
std::string text_of(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
  return s.str();
}

// Allows less than a hundredth of a pixel of rounding in each number. Testing the difference both
// ways covers either sign without needing an absolute value.
bool near(const Rect& a, const Rect& b) {
  auto close = [](float x, float y) { return x - y < 0.01f && y - x < 0.01f; };
  return close(a.x, b.x) && close(a.y, b.y) && close(a.w, b.w) && close(a.h, b.h);
}

class RectLayoutTest : public engine_test::EngineFixture {
 protected:
  // No scene is written or loaded. The engine is started for its widgets and its design loader,
  // and every test builds its scene from text.
  void SetUp() override { start(); }

  // Builds a design whose object "o" has the given members, alone or inside "Pai", a 400 x 200
  // rect at the centre scaled to one half (on screen: 540, 310, 200 x 100).
  std::unique_ptr<platform::Scene> build(const std::string& members, bool in_scaled_parent) {
    // The members are pasted in after a comma, so they must be at least one JSON member and not an
    // empty string. That is why the case without a rect passes an empty tag.
    std::string object = R"({"name": "o", )" + members + "}";
    std::string roots = in_scaled_parent ? R"({"name": "Pai", "rect": {"anchor": "center", "size": [400, 200]},
                                               "scale": [0.5, 0.5, 1], "children": [)" + object + "]}"
                                         : object;
    // The caller owns the scene returned and must keep it for as long as it uses objects found in
    // it.
    return engine().designs().scene_from_text("rects", R"({"objects": [)" + roots + "]}", "rects.json");
  }
};

TEST_F(RectLayoutTest, DesignRectsLandWhereExpected) {
  struct Case {
    const char* what;
    const char* members;
    bool in_scaled_parent;
    Rect expected;
  };
  // Positions run right and down, and margins are left, top, right, bottom: 10, 20, 30, 40 leave
  // 1280 - 40 = 1240 by 720 - 60 = 660. In the last case the half-scale parent ends at 740, 410 on
  // screen. The offset of -10 shrinks to -5, while the child's own scale of 2 cancels the half and
  // keeps it 100 x 50, so it starts at 740 - 5 - 100 = 635 and 410 - 5 - 50 = 355.
  const Case cases[] = {
      {"no rect: 100 x 100 at the centre", R"("tag": "")", false, {590, 310, 100, 100}},
      {"centre", R"("rect": {"anchor": "center", "size": [200, 100]})", false, {540, 310, 200, 100}},
      {"top-left corner offset", R"("rect": {"anchor": "top-left", "pos": [10, 20], "size": [100, 50]})", false,
       {10, 20, 100, 50}},
      {"bottom-right corner offset", R"("rect": {"anchor": "bottom-right", "pos": [-10, -20], "size": [100, 50]})",
       false, {1170, 650, 100, 50}},
      {"top edge", R"("rect": {"anchor": "top", "pos": [0, 30], "size": [300, 60]})", false, {490, 30, 300, 60}},
      {"stretch", R"("rect": {"anchor": "stretch"})", false, {0, 0, 1280, 720}},
      {"stretch with margins", R"("rect": {"anchor": "stretch", "margin": [10, 20, 30, 40]})", false,
       {10, 20, 1240, 660}},
      {"top band with side margins", R"("rect": {"anchor": "top-stretch", "size": [0, 80], "margin": [20, 0, 20, 0]})",
       false, {20, 0, 1240, 80}},
      {"left column with margins", R"("rect": {"anchor": "left-stretch", "size": [150, 0], "margin": [0, 10, 0, 30]})",
       false, {0, 10, 150, 680}},
      {"anchors as numbers", R"("rect": {"anchor": [0.25, 0.5, 0.75, 0.5], "size": [0, 40]})", false,
       {320, 340, 640, 40}},
      {"pivot at the top-left of a centred rect", R"("rect": {"anchor": "center", "pivot": [0, 0], "size": [100, 100]})",
       false, {640, 360, 100, 100}},
      {"own scale about the pivot", R"("rect": {"anchor": "top-left", "size": [100, 50]}, "scale": [2, 2, 1])", false,
       {0, 0, 200, 100}},
      {"scaled parent: top-left corner", R"("rect": {"anchor": "top-left", "size": [100, 50]})", true,
       {540, 310, 50, 25}},
      {"scaled parent: stretch with margins", R"("rect": {"anchor": "stretch", "margin": [20, 20, 20, 20]})", true,
       {550, 320, 180, 80}},
      {"scaled parent: scaled child at a corner",
       R"("rect": {"anchor": "bottom-right", "pos": [-10, -10], "size": [100, 50]}, "scale": [2, 2, 1])", true,
       {635, 355, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = build(c.members, c.in_scaled_parent);
    Rect got = s->find("o")->screen_rect();
    EXPECT_TRUE(near(got, c.expected)) << text_of(got) << " instead of " << text_of(c.expected);
  }
}

TEST_F(RectLayoutTest, WorldPositionsRoundTripThroughAScaledParent) {
  auto s = build(R"("rect": {"anchor": "top-left", "size": [100, 50]})", true);
  platform::Object& o = *s->find("o");
  // The position is given in screen units although the object sits in a parent that is both moved
  // and scaled, so setting it has to undo the parent's transform and reading it back has to apply
  // it again.
  o.set_world_position({700, 400, 0});
  platform::Vec3 p = o.world_position();
  EXPECT_NEAR(p.x, 700, 0.01);
  EXPECT_NEAR(p.y, 400, 0.01);
  // A corner anchor puts the pivot at the rect's top-left corner; the parent halves the size.
  EXPECT_TRUE(near(o.screen_rect(), {700, 400, 50, 25})) << text_of(o.screen_rect());
}

}  // namespace
