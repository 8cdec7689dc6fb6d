// The order of a component's hooks: awake, enable, start (once), update every frame, disable,
// destroy; and how activity of objects and their parents switches them.

#include <string>
#include <vector>

#include "unit/scene/engine_fixture.h"

namespace {

std::vector<std::string> g_hooks;

class Recorder : public platform::Component {
  ESTANTE_COMPONENT(Recorder)
 public:
  void update() override { note("update"); }

 protected:
  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }

 private:
  void note(const char* hook) { g_hooks.push_back(object().name() + " " + hook); }
};

// Hides its own object as it wakes up, as a message box that starts closed does.
class Hider : public platform::Component {
  ESTANTE_COMPONENT(Hider)
 protected:
  void awake() override { object().set_active(false); }
};

// Builds part of its own object as it wakes up, as a list that fills itself does.
class Spawner : public platform::Component {
  ESTANTE_COMPONENT(Spawner)
 protected:
  void awake() override {
    for (int i = 0; i < 20; ++i) object().add_child("Cria" + std::to_string(i)).add<Recorder>();
    object().add<Recorder>();
  }
};

class LifecycleTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    g_hooks.clear();
    scene("A", R"({"objects": [
      {"name": "Pai", "components": [{"type": "Recorder"}], "children": [
        {"name": "Filho", "components": [{"type": "Recorder"}]},
        {"name": "Desligado", "active": false, "components": [{"type": "Recorder"}]}]}
    ]})");
    scene("B", R"({"objects": []})");
    scene("C", R"({"objects": [
      {"name": "Caixa", "components": [{"type": "Hider"}, {"type": "Recorder"}],
       "children": [{"name": "Dentro", "components": [{"type": "Recorder"}]}]},
      {"name": "Lista", "components": [{"type": "Spawner"}, {"type": "Recorder"}],
       "children": [{"name": "Primeira", "components": [{"type": "Recorder"}]}]}
    ]})");
    start<Recorder, Hider, Spawner>();
    load("A");
  }

  // The hooks one object's recorder saw, in order, and forgets them.
  std::vector<std::string> hooks_of(const std::string& name) {
    std::vector<std::string> mine, rest;
    for (auto& h : g_hooks) {
      if (h.rfind(name + " ", 0) == 0) mine.push_back(h.substr(name.size() + 1));
      else rest.push_back(h);
    }
    g_hooks = rest;
    return mine;
  }
  using Hooks = std::vector<std::string>;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartOnce) {
  EXPECT_EQ(hooks_of("Pai"), (Hooks{"awake", "enable"}));
  EXPECT_EQ(hooks_of("Filho"), (Hooks{"awake", "enable"}));
  engine().run_frames(3);
  EXPECT_EQ(hooks_of("Pai"), (Hooks{"start", "update", "update", "update"}));
  EXPECT_EQ(hooks_of("Filho"), (Hooks{"start", "update", "update", "update"}));
  EXPECT_EQ(hooks_of("Desligado"), Hooks{});
}

TEST_F(LifecycleTest, ActivityDisablesAndEnablesTheSubtree) {
  engine().run_frames(1);
  g_hooks.clear();
  find("Pai").set_active(false);
  EXPECT_EQ(hooks_of("Pai"), Hooks{"disable"});
  EXPECT_EQ(hooks_of("Filho"), Hooks{"disable"});
  engine().run_frames(2);
  EXPECT_TRUE(g_hooks.empty());

  find("Pai").set_active(true);
  engine().run_frames(1);
  EXPECT_EQ(hooks_of("Pai"), (Hooks{"enable", "update"}));
  EXPECT_EQ(hooks_of("Filho"), (Hooks{"enable", "update"}));
  EXPECT_EQ(hooks_of("Desligado"), Hooks{});

  // An object that first becomes active wakes up then, and starts before its first update.
  find("Desligado").set_active(true);
  EXPECT_EQ(hooks_of("Desligado"), (Hooks{"awake", "enable"}));
  engine().run_frames(1);
  EXPECT_EQ(hooks_of("Desligado"), (Hooks{"start", "update"}));
}

TEST_F(LifecycleTest, ADisabledComponentSkipsItsFrames) {
  engine().run_frames(1);
  g_hooks.clear();
  find("Filho").get<Recorder>()->set_enabled(false);
  EXPECT_EQ(hooks_of("Filho"), Hooks{"disable"});
  engine().run_frames(2);
  EXPECT_EQ(hooks_of("Filho"), Hooks{});
  find("Filho").get<Recorder>()->set_enabled(true);
  engine().run_frames(1);
  EXPECT_EQ(hooks_of("Filho"), (Hooks{"enable", "update"}));
}

TEST_F(LifecycleTest, DestroyingEndsTheObjectWhenTheStepIsOver) {
  engine().run_frames(1);
  g_hooks.clear();
  find("Pai").destroy();
  EXPECT_TRUE(g_hooks.empty());
  engine().settle();
  EXPECT_EQ(hooks_of("Pai"), (Hooks{"disable", "destroy"}));
  EXPECT_EQ(hooks_of("Filho"), (Hooks{"disable", "destroy"}));
  // An object that never became active never woke up, so it has nothing to end.
  EXPECT_EQ(hooks_of("Desligado"), Hooks{});
  EXPECT_EQ(engine().find("Filho"), nullptr);
}

TEST_F(LifecycleTest, ASceneLoadDisablesAndDestroysTheOldScene) {
  engine().run_frames(1);
  g_hooks.clear();
  load("B");
  EXPECT_EQ(hooks_of("Pai"), (Hooks{"disable", "destroy"}));
  EXPECT_EQ(hooks_of("Filho"), (Hooks{"disable", "destroy"}));
}

TEST_F(LifecycleTest, WhatJoinsALiveSceneWakesAtOnceAndStartsNextFrame) {
  engine().run_frames(1);
  g_hooks.clear();
  platform::Object& added = find("Pai").add_child("Novo");
  added.add<Recorder>();
  find("Filho").add<Recorder>();
  EXPECT_EQ(hooks_of("Novo"), (Hooks{"awake", "enable"}));
  EXPECT_EQ(hooks_of("Filho"), (Hooks{"awake", "enable"}));
  engine().run_frames(1);
  EXPECT_EQ(hooks_of("Novo"), (Hooks{"start", "update"}));
  EXPECT_EQ(hooks_of("Filho"), (Hooks{"start", "update", "update"}));
}

TEST_F(LifecycleTest, AnObjectThatHidesItselfWhileWakingLeavesTheRestAsleep) {
  load("C");
  EXPECT_FALSE(find("Caixa").active_self());
  EXPECT_EQ(hooks_of("Caixa"), Hooks{});
  EXPECT_EQ(hooks_of("Dentro"), Hooks{});
  engine().run_frames(1);
  EXPECT_EQ(hooks_of("Caixa"), Hooks{});
  find("Caixa").set_active(true);
  engine().run_frames(1);
  EXPECT_EQ(hooks_of("Caixa"), (Hooks{"awake", "enable", "start", "update"}));
  EXPECT_EQ(hooks_of("Dentro"), (Hooks{"awake", "enable", "start", "update"}));
}

TEST_F(LifecycleTest, WhatAComponentAddsWhileWakingWakesOnce) {
  load("C");
  // Its own two recorders, the one it added and the one of the design.
  EXPECT_EQ(hooks_of("Lista"), (Hooks{"awake", "enable", "awake", "enable"}));
  EXPECT_EQ(hooks_of("Primeira"), (Hooks{"awake", "enable"}));
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hooks_of("Cria" + std::to_string(i)), (Hooks{"awake", "enable"}));
  }
}

}  // namespace
