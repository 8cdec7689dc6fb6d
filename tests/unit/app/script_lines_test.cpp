// Script lines run in process against a live engine, where the handlers they reach can be
// counted: tap-text picks the first active, interactable button with the label, hold calls the
// hold handler every frame of its time, wait-pref waits for a value that comes later,
// dump-tree prints name, tag, state, kind and text, and a password shows in neither.

#include <algorithm>
#include <functional>
#include <memory>

#include "app/script_driver.h"
#include "platform/store/preferences.h"
#include "unit/widgets/widget_fixture.h"

namespace {

using widget_test::g_calls;

// A button labelled "Entrar" at row y; extra goes into its object, control into its Button.
std::string button(const std::string& name, int y, const std::string& extra = "", const std::string& control = "") {
  return R"({"name": ")" + name + R"(", "tag": "Botao", )" + extra +
         R"("rect": {"anchor": "top-left", "pos": [100, )" + std::to_string(y) + R"(], "size": [300, 80]},
     "components": [{"type": "Image"}, {"type": "Button", )" + control +
         R"("onClick": {"call": "Counter.tap", "arg": ")" + name + R"("}, "onHold": "Counter.hold"}],
     "children": [{"name": "Texto", "components": [{"type": "Label", "text": "Entrar"}]}]})";
}

class ScriptLinesTest : public widget_test::WidgetFixture {
 protected:
  void SetUp() override {
    scene("Tela", std::string(R"({"objects": [)") + widget_test::kCounterObject + "," +
                      R"({"name": "Aviso", "rect": {"anchor": "top-left", "pos": [500, 0], "size": [300, 80]},
                          "components": [{"type": "Label", "text": "Entrar"}]},)" +
                      button("Oculto", 0, R"("active": false, )") + "," +
                      button("Travado", 100, "", R"("interactable": false, )") + "," + button("Livre", 200) + "," +
                      R"({"name": "Senha", "rect": {"anchor": "top-left", "pos": [500, 200], "size": [300, 60]},
                          "components": [{"type": "InputField", "password": true}]})" + "]}");
    start_with_input();
    load("Tela");
  }

  // Runs the lines a frame at a time, as the player does, calling each_frame(frame) before each
  // frame; the failure text, or "".
  std::string run(const std::vector<std::string>& lines, const std::function<void(int)>& each_frame = {}) {
    app::ScriptDriver driver({engine(), router(), nullptr, prefs_.get(), ""}, lines);
    for (frames_run = 0; frames_run < 600 && driver.step(); ++frames_run) {
      if (each_frame) each_frame(frames_run);
      engine().frame();
    }
    return driver.failure();
  }

  test_support::TempFolder data_;
  std::unique_ptr<platform::store::Preferences> prefs_ = platform::store::Preferences::open(data_.file("prefs.sqlite"));
  int frames_run = 0;
};

TEST_F(ScriptLinesTest, TapTextTapsTheFirstActiveInteractableButtonWithTheLabel) {
  EXPECT_EQ(run({"tap-text Entrar"}), "");
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "tap Livre"), 1);
  EXPECT_EQ(std::count_if(g_calls.begin(), g_calls.end(), [](auto& c) { return c.rfind("tap ", 0) == 0; }), 1);
  EXPECT_EQ(run({"tap-text Sair"}), "line 1: no active, interactable button labelled \"Sair\"");
}

TEST_F(ScriptLinesTest, HoldCallsTheHoldHandlerEveryFrameOfItsTime) {
  EXPECT_EQ(run({"hold Livre 0.5"}), "");
  auto holds = std::count(g_calls.begin(), g_calls.end(), "hold");
  EXPECT_GE(holds, 29);  // 30 frames of 1/60 s
  EXPECT_LE(holds, 31);
}

TEST_F(ScriptLinesTest, WaitPrefWaitsForAValueThatComesLaterOrFailsAtItsTimeout) {
  ASSERT_TRUE(prefs_);
  auto later = [&](int frame) {
    if (frame == 20) prefs_->set_string("nome", "Ana");
    if (frame == 30) prefs_->set_real("volume", 0.5f);
  };
  EXPECT_EQ(run({"wait-pref nome Ana 2", "wait-pref volume 0.50 2"}, later), "");
  EXPECT_GE(frames_run, 30);
  EXPECT_LT(frames_run, 40);
  EXPECT_EQ(run({"wait-pref idade 7 0.2"}), "line 1: preference idade reads \"\", not \"7\"");
  EXPECT_LT(frames_run, 20);
}

TEST_F(ScriptLinesTest, APasswordNeverShowsInTheTreeOrInAFailure) {
  EXPECT_EQ(run({"type Senha segredo-ç", "expect-text Senha segredo-ç"}), "");
  std::string tree = app::ScriptDriver::dump_tree(engine());
  EXPECT_NE(tree.find("  Senha active InputField \"*********\"\n"), std::string::npos) << tree;
  std::string failure = run({"expect-text Senha outra"});
  EXPECT_EQ(failure, "line 1: Senha (a password field) reads another text");
  EXPECT_EQ((tree + failure).find("segredo"), std::string::npos);
}

TEST_F(ScriptLinesTest, DumpTreeShowsNameTagStateKindAndText) {
  std::string tree = app::ScriptDriver::dump_tree(engine());
  for (const char* line : {"scene Tela\n", "  Aviso active Label \"Entrar\"\n", "  Oculto [Botao] inactive Button\n",
                           "  Livre [Botao] active Button\n", "    Texto active Label \"Entrar\"\n"})
    EXPECT_NE(tree.find(line), std::string::npos) << line << "in\n" << tree;
}

}  // namespace
