// Controls beyond the plain button: typing into input fields, toggles with their checkmark,
// the alpha cross-fade, and grid layouts.

#include <functional>
#include <string>
#include <vector>

#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "unit/widgets/widget_fixture.h"

namespace {

using widget_test::g_calls;
using Calls = std::vector<std::string>;

// Every test starts from the same loaded scene and drives it in one of two ways: through the
// router, as a finger or keyboard would, or by calling the widget directly. The scene's events are
// wired to the Counter object, whose handlers append a line to g_calls, so a test can check the
// order of events and also that none was raised. Time moves only when a test runs frames, which
// makes fades and layouts exact.
class ControlsTest : public widget_test::WidgetFixture {
 protected:
  void SetUp() override {
    scene("Controles", std::string(R"({"objects": [)") + widget_test::kCounterObject + R"(,
      {"name": "Nome", "rect": {"anchor": "top-left", "pos": [100, 100], "size": [400, 60]},
       "components": [{"type": "InputField", "limit": 4, "onValueChanged": "Counter.text",
                       "onEndEdit": {"call": "Counter.tap", "arg": "fim"}}]},
      {"name": "Senha", "rect": {"anchor": "top-left", "pos": [100, 200], "size": [400, 60]},
       "components": [{"type": "InputField", "password": true}]},
      {"name": "Lembrar", "rect": {"anchor": "top-left", "pos": [100, 300], "size": [60, 60]},
       "components": [{"type": "Toggle", "checkmark": "Lembrar/Marca", "onValueChanged": "Counter.flag"}],
       "children": [{"name": "Marca", "components": [{"type": "Image"}]}]},
      {"name": "Grade", "rect": {"anchor": "top-left", "pos": [600, 100], "size": [230, 0]},
       "components": [{"type": "Layout", "kind": "grid", "cell": [100, 50], "spacing": [10, 10], "columns": 2}],
       "children": [{"name": "G0"}, {"name": "G1"}, {"name": "G2"}, {"name": "G3", "active": false}, {"name": "G4"}]},
      {"name": "Fundo", "components": [{"type": "Image"}]}
    ]})");
    // The scene text has to be registered before load can find it by name. The one frame after
    // loading lets the grid place its children before a test reads their rects.
    start_with_input();
    load("Controles");
    engine().run_frames(1);
  }
  platform::InputField& field(const std::string& name) { return get<platform::InputField>(name); }
};

TEST_F(ControlsTest, TypingGoesToTheFocusedFieldByWholeCharacters) {
  tap(centre_of("Nome"));
  ASSERT_TRUE(field("Nome").focused());
  // Each call to text raises one change event however many characters it brings, so "pé" logs a
  // single line. Backspace takes a whole character: "ã" is two bytes in UTF-8, and removing one
  // byte would leave broken text.
  router().text("ã");
  router().text("o");
  router().key_backspace();
  router().key_backspace();
  router().text("pé");
  router().text("ção");  // the limit counts characters: "péçã" is four
  EXPECT_EQ(field("Nome").text(), "péçã");
  // Enter ends the edit and raises onEndEdit, logged as "tap fim". The "x" typed afterwards has no
  // focused field to go to, so it changes nothing and logs nothing.
  router().key_enter();
  EXPECT_FALSE(field("Nome").focused());
  router().text("x");
  EXPECT_EQ(field("Nome").text(), "péçã");
  EXPECT_EQ(g_calls, (Calls{"text ã", "text ão", "text ã", "text ", "text pé", "text péçã", "tap fim"}));
}

TEST_F(ControlsTest, TappingElsewhereEndsTheEdit) {
  tap(centre_of("Senha"));
  router().text("segredo");
  // A password field masks only what it shows; text() still returns the typed characters.
  EXPECT_EQ(field("Senha").text(), "segredo");
  tap(centre_of("Nome"));
  EXPECT_FALSE(field("Senha").focused());
  EXPECT_TRUE(field("Nome").focused());
  // This point lies on no input field, so focus ends without passing to another one, unlike the
  // tap on "Nome" above.
  tap({1200, 700});
  EXPECT_FALSE(field("Nome").focused());
  EXPECT_EQ(platform::InputField::focused_field(), nullptr);
}

TEST_F(ControlsTest, AToggleFlipsAndItsCheckmarkFollows) {
  // The design doesn't mark "Marca" inactive; the toggle, which starts off, has hidden it by now.
  EXPECT_FALSE(find("Marca").active_self());
  tap(centre_of("Lembrar"));
  EXPECT_TRUE(get<platform::Toggle>("Lembrar").is_on());
  EXPECT_TRUE(find("Marca").active_self());
  tap(centre_of("Lembrar"));
  EXPECT_FALSE(find("Marca").active_self());
  // Set from code: the checkmark follows either way; only a real change raises the event, and
  // a quiet set none.
  auto& toggle = get<platform::Toggle>("Lembrar");
  toggle.set_on(true, platform::Toggle::Notify::No);
  EXPECT_TRUE(find("Marca").active_self());
  // The toggle is already on after the quiet set, so this call logs nothing. The three entries
  // expected below come from the two taps and the final set_on(false).
  toggle.set_on(true);
  toggle.set_on(false);
  EXPECT_FALSE(find("Marca").active_self());
  EXPECT_EQ(g_calls, (Calls{"on", "off", "off"}));
}

TEST_F(ControlsTest, ACrossFadeReachesItsAlphaOverItsDuration) {
  struct Case {
    const char* what;
    float time_scale;
    bool real_time;
    float after_15, after_30;
  };
  // Fifteen frames at 60 a second are 0.25 s, half of the 0.5 s fade, so alpha falls from 1 to
  // 0.5. At half speed the same frames count as 0.125 s, which leaves 0.75.
  const Case cases[] = {
      {"scaled time", 1, false, 0.5f, 0},
      {"scaled time at half speed", 0.5f, false, 0.75f, 0.5f},
      {"real time on a stopped clock", 0, true, 0.5f, 0},
  };
  auto& image = get<platform::Image>("Fundo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The half-speed case ends with its fade unfinished at 0.5, so each case sets the alpha back
    // to 1 before starting its own fade.
    image.set_fade_alpha(1);
    engine().clock().set_time_scale(c.time_scale);
    image.cross_fade_alpha(0, 0.5f, c.real_time ? platform::Widget::FadeClock::Real : platform::Widget::FadeClock::Scaled);
    engine().run_frames(15);
    EXPECT_NEAR(image.fade_alpha(), c.after_15, 1e-3);
    engine().run_frames(15);
    EXPECT_NEAR(image.fade_alpha(), c.after_30, 1e-3);
  }
}

TEST_F(ControlsTest, AGridPlacesItsActiveChildrenRowByRowAndGrowsToHoldThem) {
  // Columns of 100 with 10 between, rows of 50 with 10 between; G3 is inactive and skipped.
  const std::pair<const char*, platform::Rect> placed[] = {
      {"G0", {600, 100, 100, 50}}, {"G1", {710, 100, 100, 50}}, {"G2", {600, 160, 100, 50}}, {"G4", {710, 160, 100, 50}}};
  for (auto& [name, rect] : placed) {
    SCOPED_TRACE(name);
    platform::Rect r = find(name).screen_rect();
    EXPECT_NEAR(r.x, rect.x, 0.01);
    EXPECT_NEAR(r.y, rect.y, 0.01);
    EXPECT_NEAR(r.w, rect.w, 0.01);
    EXPECT_NEAR(r.h, rect.h, 0.01);
  }
  // The design gives the grid a height of 0; two rows make it 50 + 10 + 50 = 110.
  EXPECT_NEAR(find("Grade").screen_rect().h, 110, 0.01);
  find("G3").set_active(true);
  // The grid is laid out again during a frame. With G3 active, G4 becomes the fifth child and
  // opens a third row at 100 + 2 * 60 = 220, and the height becomes 3 * 50 + 2 * 10 = 170.
  engine().frame();
  EXPECT_NEAR(find("G4").screen_rect().y, 220, 0.01);
  EXPECT_NEAR(find("Grade").screen_rect().h, 170, 0.01);
}

}  // namespace
