// The scene manager: loads in place and on top, unload by name, build positions, and loads asked
// for during a frame step, which wait for the step to end.

#include <string>
#include <vector>

#include "platform/widgets/controls.h"
#include "unit/scene/engine_fixture.h"

namespace {

// Kept outside the components because the entries about destruction must outlive them. SetUp
// empties it so that tests do not see each other's entries.
std::vector<std::string> g_log;

class Ticker : public platform::Component {
  ESTANTE_COMPONENT(Ticker)
 public:
  int updates = 0;
  void update() override { ++updates; }

 protected:
  // The owning object can still be asked for its name while this hook runs.
  void on_destroy() override { g_log.push_back("destroyed " + object().name()); }
};

// Handlers that ask for loads and then go on working, as screen controllers do.
class Switcher : public platform::Component {
  ESTANTE_COMPONENT(Switcher)
 public:
  void handlers(platform::Handlers& h) override {
    h.add("go", [this] { ask({"B"}); });
    h.add("go_twice", [this] { ask({"B", "C"}); });
  }

 private:
  // Both entries are written after the load calls. They show that the old scene is still current
  // and that this component's own object is still usable once a load has been asked for.
  void ask(const std::vector<std::string>& scenes) {
    auto& manager = platform::Engine::current()->scenes();
    for (auto& s : scenes) manager.load(s);
    g_log.push_back("asked while on " + manager.current_name());
    g_log.push_back("then worked on " + object().name());
  }
};

// Waits before it counts, so starting it adds nothing and five frames give five steps. It has no
// end of its own, and the counter it points to must outlive it.
platform::Task<> forever(int* steps) {
  for (;;) {
    co_await platform::next_frame();
    ++*steps;
  }
}

class SceneLoadTest : public engine_test::EngineFixture {
 protected:
  // Nothing is loaded here, so each test chooses its first scene. The order of the scene() calls
  // sets the build positions: A is 0, B is 1 and C is 2.
  void SetUp() override {
    g_log.clear();
    scene("A", R"({"objects": [
      {"name": "Base", "components": [{"type": "Ticker"}, {"type": "Switcher"}]},
      {"name": "Ir", "components": [{"type": "Button", "onClick": "Switcher.go"}]},
      {"name": "IrDuas", "components": [{"type": "Button", "onClick": "Switcher.go_twice"}]}
    ]})");
    scene("B", engine_test::one_object("EmB", R"([{"type": "Ticker"}])"));
    scene("C", engine_test::one_object("EmC", R"([{"type": "Ticker"}])"));
    start<Ticker, Switcher>();
  }

  std::vector<std::string> loaded() {
    std::vector<std::string> names;
    for (auto* s : engine().scenes().loaded()) names.push_back(s->name());
    return names;
  }

  // Taps the button from inside a frame, where the input step runs.
  void click_in_a_frame(const std::string& button) {
    // Looked up before the frame starts, because the click may lead to the scene holding the
    // button being replaced.
    auto* b = &get<platform::Button>(button);
    bool clicked = false;
    engine().on_input = [&] {
      // The flag limits this to one click, however often the input step calls back.
      if (!clicked) b->click();
      clicked = true;
    };
    engine().frame();
    // The callback refers to local variables of this function, so it must be removed before they
    // go out of scope.
    engine().on_input = nullptr;
  }
};

TEST_F(SceneLoadTest, BuildPositionZeroIsTheLaunchScene) {
  engine().scenes().load(0);
  engine().settle();
  EXPECT_EQ(engine().scenes().current_name(), "A");
  engine().scenes().load(2);
  engine().settle();
  EXPECT_EQ(engine().scenes().current_name(), "C");
  EXPECT_EQ(engine().scenes().active()->build_index(), 2);
}

TEST_F(SceneLoadTest, ALoadAskedInAHandlerHappensAfterItReturns) {
  load("A");
  click_in_a_frame("Ir");
  // The order is the point: the handler finishes its work on Base before Base is destroyed. No
  // settle() is called, so the load has to be complete by the end of that same frame.
  std::vector<std::string> expected{"asked while on A", "then worked on Base", "destroyed Base"};
  EXPECT_EQ(g_log, expected);
  EXPECT_EQ(loaded(), std::vector<std::string>{"B"});
  EXPECT_EQ(engine().find("Base"), nullptr);
}

TEST_F(SceneLoadTest, OfTwoLoadsAskedInOneStepTheFirstWins) {
  load("A");
  click_in_a_frame("IrDuas");
  // The extra frames would let a second load show itself if C had merely been put off. B staying
  // alone shows that the request was dropped.
  engine().run_frames(2);
  EXPECT_EQ(loaded(), std::vector<std::string>{"B"});
}

TEST_F(SceneLoadTest, ASceneOnTopKeepsTheOneBelowRunningUntilUnloaded) {
  load("A");
  int steps = 0;
  get<Ticker>("Base").start_task(forever(&steps));
  load("C", platform::LoadMode::Additive);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"A", "C"}));
  // Loading on top does not change which scene counts as current.
  EXPECT_EQ(engine().scenes().current_name(), "A");

  engine().run_frames(5);
  EXPECT_EQ(get<Ticker>("Base").updates, 5);
  EXPECT_EQ(get<Ticker>("EmC").updates, 5);
  EXPECT_EQ(steps, 5);

  engine().scenes().unload("C");
  engine().settle();
  EXPECT_EQ(loaded(), std::vector<std::string>{"A"});
  EXPECT_EQ(engine().find("EmC"), nullptr);
  // One entry means that unloading C destroyed its own object and left Base alone.
  EXPECT_EQ(g_log, std::vector<std::string>{"destroyed EmC"});
  engine().run_frames(2);
  // Five steps from before plus two frames: the task on Base carried on through the unloading of
  // C.
  EXPECT_EQ(steps, 7);

  // A load in place replaces the scene below and the ones on top alike.
  load("C", platform::LoadMode::Additive);
  load("B");
  EXPECT_EQ(loaded(), std::vector<std::string>{"B"});
  // The endless task cannot finish by itself, so a count of zero shows that it was ended along
  // with the component that started it.
  EXPECT_EQ(engine().scheduler().count(), 0u);
}

TEST_F(SceneLoadTest, AFailedLoadKeepsTheCurrentScene) {
  load("A");
  load("Inexistente");
  EXPECT_EQ(loaded(), std::vector<std::string>{"A"});
  EXPECT_NE(engine().scenes().last_error().find("Inexistente"), std::string::npos);
}

// find() remembers its answers; each change of the tree that could change one is seen.
TEST_F(SceneLoadTest, FindFollowsEveryChangeOfTheTree) {
  load("A");
  platform::Engine& e = engine();
  platform::Object* ir = e.find("Ir");
  ASSERT_NE(ir, nullptr);
  // Asking before the object exists matters: the miss may be remembered too, and adding "Novo"
  // below must replace that answer.
  EXPECT_EQ(e.find("Novo"), nullptr);

  platform::Object& earlier = find("Base").add_child("Ir");  // before the root "Ir" in tree order
  EXPECT_EQ(e.find("Ir"), &earlier);
  platform::Object& novo = find("Base").add_child("Novo");
  EXPECT_EQ(e.find("Novo"), &novo);

  // With the nearer match renamed, the old name must lead back to the root found at the start.
  earlier.set_name("Outro");
  EXPECT_EQ(e.find("Ir"), ir);
  EXPECT_EQ(e.find("Outro"), &earlier);

  earlier.destroy();
  e.settle();
  EXPECT_EQ(e.find("Outro"), nullptr);
  novo.set_sibling_index(0);
  EXPECT_EQ(e.find("Novo"), &novo);

  // The pointers ir and novo belong to the scene being replaced, so the checks that follow go by
  // name alone.
  load("B");
  EXPECT_EQ(e.find("Ir"), nullptr);
  EXPECT_EQ(e.find("Novo"), nullptr);
  EXPECT_NE(e.find("EmB"), nullptr);
}

}  // namespace
