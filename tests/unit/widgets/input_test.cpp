// Pointer input: a tap reaches the topmost widget under the finger, holds repeat every frame,
// a slider follows a drag, a drag inside a scroll area scrolls it instead of clicking, and an
// open alert takes the next touch.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/widgets/alert.h"
#include "platform/widgets/layout.h"
#include "unit/widgets/widget_fixture.h"

namespace {

using platform::Vec2;
using widget_test::g_calls;
using Calls = std::vector<std::string>;

std::string button(const std::string& name, const std::string& rect, const std::string& events) {
  return R"({"name": ")" + name + R"(", "rect": )" + rect + R"(, "components": [{"type": "Button", )" + events +
         "}]}";
}
std::string tapping(const std::string& name) { return R"("onClick": {"call": "Counter.tap", "arg": ")" + name + "\"}"; }
std::string at(int x, int y, int w, int h) {
  return R"({"anchor": "top-left", "pos": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" +
         std::to_string(w) + ", " + std::to_string(h) + "]}";
}

std::string list_items() {
  std::string items;
  for (int i = 0; i < 10; ++i) {
    std::string name = "Item" + std::to_string(i);
    if (i) items += ",";
    items += button(name, R"({"size": [300, 100]})", tapping(name));
  }
  return items;
}

class InputTest : public widget_test::WidgetFixture {
 protected:
  void SetUp() override {
    scene("Toque", std::string(R"({"objects": [)") + widget_test::kCounterObject + R"(,
      {"name": "Menu", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas", "sort": 5}],
       "children": [)" + button("Sobre", at(100, 500, 200, 100), tapping("Sobre")) + R"(]},
      {"name": "Tela", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas"}], "children": [
        )" + button("Atras", at(100, 100, 200, 100), tapping("Atras")) + "," +
                       button("Frente", at(100, 100, 200, 100), tapping("Frente")) + "," +
                       button("Coberto", at(400, 100, 200, 100), tapping("Coberto")) + R"(,
        {"name": "Capa", "rect": )" + at(400, 100, 200, 100) + R"(, "components": [{"type": "Image"}]},
        )" + button("Baixo", at(100, 500, 200, 100), tapping("Baixo")) + "," +
                       button("Trocar", at(100, 620, 200, 80), R"("onPress": {"call": "Counter.load", "arg": "Topo"})") +
                       "," + button("Inativo", at(400, 620, 200, 80), tapping("Inativo") + R"(, "interactable": false)") +
                       "," +
                       button("Segurar", at(100, 300, 200, 100),
                              tapping("Segurar") + R"(, "onPress": "Counter.press", "onRelease": "Counter.release",
                                 "onHold": "Counter.hold", "hold_frames": 8)") + R"(,
        {"name": "Barra", "rect": )" + at(400, 300, 400, 40) + R"(, "components": [{"type": "Slider",
           "min": 0, "max": 10, "onValueChanged": "Counter.value", "onPress": "Counter.press",
           "onRelease": "Counter.release"}]},
        {"name": "Lista", "rect": )" + at(900, 100, 300, 400) + R"(,
         "components": [{"type": "ScrollArea", "content": "Lista/Conteudo", "scrollbar": "BarraLista"}],
         "children": [{"name": "Conteudo", "rect": {"anchor": "top-left", "size": [300, 0]},
                       "components": [{"type": "Layout", "kind": "vertical", "spacing": [0, 0]}],
                       "children": [)" + list_items() + R"(]}]},
        {"name": "BarraLista", "rect": )" + at(1210, 100, 20, 400) + R"(, "components": [{"type": "Scrollbar"}]}
      ]}
    ]})");
    scene("Topo", std::string(R"({"objects": [)") + widget_test::kCounterObject + "," +
                      button("DoTopo", at(100, 100, 200, 100), tapping("Topo")) + "]}");
    start_with_input();
    load("Toque");
    engine().run_frames(1);  // lays the list out
    settle_taps();
  }
};

TEST_F(InputTest, ATapReachesTheTopmostWidgetUnderTheFinger) {
  struct Case {
    const char* what;
    Vec2 down, up;
    Calls expected;
  };
  const Case cases[] = {
      {"two buttons in one place: the later one is on top", {200, 150}, {200, 150}, {"tap Frente"}},
      {"a picture over a button takes the tap and does nothing", {500, 150}, {500, 150}, {}},
      {"a canvas of a higher order is on top of one listed after it", {200, 550}, {200, 550}, {"tap Sobre"}},
      {"released away from the button", {200, 150}, {700, 700}, {}},
      {"on nothing at all", {640, 700}, {640, 700}, {}},
      {"a button that is not interactable", {500, 660}, {500, 660}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_calls.clear();
    tap(c.down, c.up);
    EXPECT_EQ(g_calls, c.expected);
  }
  load("Topo", platform::LoadMode::Additive);
  g_calls.clear();
  tap({200, 150});
  EXPECT_EQ(g_calls, Calls{"tap Topo"});
}

// The finger is still down when the pressed button's scene ends: moving and lifting it must not
// reach the button that is gone, nor tap what the new scene has there.
TEST_F(InputTest, AFingerLiftedAfterItsButtonsSceneEndedTouchesNothing) {
  Vec2 p = centre_of("Trocar");
  router().pointer_down(p);
  engine().frame();
  ASSERT_EQ(engine().scenes().current_name(), "Topo");
  router().pointer_move({p.x + 40, p.y});
  router().pointer_up({p.x + 40, p.y});
  engine().frame();
  EXPECT_FALSE(router().pressing());
  EXPECT_EQ(g_calls, Calls{});
}

// A newly loaded scene, in place or on top, takes no press while it settles, and a press that
// began before a load on top ends there: the second tap of a double tap reaches nothing.
TEST_F(InputTest, ANewSceneTakesNoTapsWhileItSettlesAndEndsThePressBeforeIt) {
  load("Topo", platform::LoadMode::Additive);
  auto quick_tap = [&](Vec2 p) {
    router().pointer_down(p);
    engine().frame();
    router().pointer_up(p);
    engine().frame();
  };
  quick_tap({200, 150});
  EXPECT_EQ(g_calls, Calls{});
  int frames = 2;
  while (router().settling()) {
    engine().frame();
    ++frames;
  }
  EXPECT_EQ(frames, 18);  // 0.3 s at 60 frames a second
  quick_tap({200, 150});
  EXPECT_EQ(g_calls, Calls{"tap Topo"});

  g_calls.clear();
  router().pointer_down(centre_of("Segurar"));
  engine().frame();
  load("Topo", platform::LoadMode::Additive);
  engine().frame();
  EXPECT_FALSE(router().pressing());
  router().pointer_up(centre_of("Segurar"));
  EXPECT_EQ(g_calls, (Calls{"press", "hold", "release"}));
}

// The hold builds up over the design's hold_frames and shows it; a new press starts from nothing.
TEST_F(InputTest, AHoldCallsItsHandlerEveryFrameWhileHeld) {
  auto& b = get<platform::Button>("Segurar");
  router().pointer_down(centre_of("Segurar"));
  engine().run_frames(4);
  EXPECT_FLOAT_EQ(b.hold_progress(), 0.5f);
  engine().run_frames(6);
  EXPECT_FLOAT_EQ(b.hold_progress(), 1.f);
  router().pointer_up(centre_of("Segurar"));
  EXPECT_FLOAT_EQ(b.hold_progress(), 0.f);
  engine().run_frames(5);
  Calls expected{"press"};
  expected.insert(expected.end(), 10, "hold");
  expected.insert(expected.end(), {"release", "tap Segurar"});
  EXPECT_EQ(g_calls, expected);
}

TEST_F(InputTest, AButtonSwitchedOffWhileHeldIsReleased) {
  router().pointer_down(centre_of("Segurar"));
  engine().run_frames(2);
  find("Segurar").set_active(false);
  engine().run_frames(2);
  router().pointer_up(centre_of("Segurar"));
  find("Segurar").set_active(true);
  engine().run_frames(1);
  EXPECT_EQ(g_calls, (Calls{"press", "hold", "hold", "release"}));
  EXPECT_FALSE(get<platform::Button>("Segurar").pressed());
}

TEST_F(InputTest, ASliderFollowsADrag) {
  // The track spans x 400 to 800 for values 0 to 10.
  router().pointer_down({400, 320});
  engine().frame();
  router().pointer_move({600, 325});
  engine().frame();
  router().pointer_move({700, 360});
  engine().frame();
  router().pointer_up({900, 320});
  engine().frame();
  EXPECT_EQ(g_calls, (Calls{"press", "value 5.00", "value 7.50", "value 10.00", "release"}));
  EXPECT_FLOAT_EQ(get<platform::Slider>("Barra").value(), 10);
}

TEST_F(InputTest, ADragInAScrollAreaScrollsItAndClicksNothing) {
  auto& list = get<platform::ScrollArea>("Lista");
  Vec2 first = centre_of("Item0");  // (1050, 150)
  router().pointer_down(first);
  engine().frame();
  router().pointer_move({first.x, first.y - 10});  // not yet a drag
  engine().frame();
  router().pointer_move({first.x, first.y - 100});
  engine().frame();
  router().pointer_up({first.x, first.y - 100});
  engine().frame();
  EXPECT_EQ(g_calls, Calls{});
  EXPECT_FLOAT_EQ(find("Conteudo").anchored_position().y, -100);
  EXPECT_NEAR(list.position(), 100.f / 600.f, 1e-4);

  // The content moved under the finger; what scrolled out of the area cannot be tapped.
  tap({1050, 250});
  tap({1050, 50});
  EXPECT_EQ(g_calls, Calls{"tap Item2"});

  router().wheel({1050, 300}, -1);
  EXPECT_FLOAT_EQ(find("Conteudo").anchored_position().y, -160);
  list.set_position(1);
  engine().frame();
  tap({1050, 450});
  EXPECT_EQ(g_calls, (Calls{"tap Item2", "tap Item9"}));
}

// The window's events arrive in logical pixels; the wheel scrolls the list under the mouse's last
// logical position, wherever the window's own pixels would point.
TEST_F(InputTest, TheWheelFromTheWindowScrollsTheListUnderTheMouse) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 1050;
  motion.motion.y = 300;
  router().handle_sdl(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  router().handle_sdl(wheel);
  EXPECT_FLOAT_EQ(find("Conteudo").anchored_position().y, -60);

  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.y = 1;
  router().handle_sdl(wheel);
  EXPECT_FLOAT_EQ(find("Conteudo").anchored_position().y, -120);

  motion.motion.x = 200;  // off the list: the wheel scrolls nothing
  router().handle_sdl(motion);
  router().handle_sdl(wheel);
  EXPECT_FLOAT_EQ(find("Conteudo").anchored_position().y, -120);
}

TEST_F(InputTest, AScrollBarAndItsAreaFollowEachOther) {
  auto& bar = get<platform::Scrollbar>("BarraLista");
  auto& list = get<platform::ScrollArea>("Lista");
  engine().frame();  // the list's layout ran after the area in the first frame
  EXPECT_NEAR(bar.handle_size(), 0.4, 1e-4);  // 400 of 1000 pixels show
  router().pointer_down({1220, 100});
  engine().frame();
  router().pointer_move({1220, 300});
  engine().frame();
  router().pointer_up({1220, 300});
  engine().frame();
  EXPECT_NEAR(bar.value(), 0.5, 1e-4);
  EXPECT_NEAR(list.position(), 0.5, 1e-4);
  EXPECT_FLOAT_EQ(find("Conteudo").anchored_position().y, -300);

  list.scroll_by(-150);
  engine().frame();
  EXPECT_NEAR(bar.value(), 0.25, 1e-4);

  bar.set_interactable(false);
  router().pointer_down({1220, 450});
  router().pointer_up({1220, 450});
  EXPECT_NEAR(bar.value(), 0.25, 1e-4);
}

TEST_F(InputTest, AnOpenAlertTakesTheNextTouchAndOutlivesSceneLoads) {
  platform::show_alert("Sem conexão");
  load("Topo");
  ASSERT_TRUE(platform::alert_visible());
  EXPECT_EQ(platform::alert_text(), "Sem conexão");
  tap({200, 150});  // outside the alert's box: it closes, the button beneath gets nothing
  EXPECT_FALSE(platform::alert_visible());
  EXPECT_EQ(g_calls, Calls{});
  tap({200, 150});
  EXPECT_EQ(g_calls, Calls{"tap Topo"});

  platform::show_alert("De novo");
  tap({640, 360});  // inside the box: it stays
  EXPECT_TRUE(platform::alert_visible());
  EXPECT_TRUE(router().key_escape());
  engine().settle();
  EXPECT_FALSE(platform::alert_visible());
  EXPECT_FALSE(router().key_escape());
}

}  // namespace
