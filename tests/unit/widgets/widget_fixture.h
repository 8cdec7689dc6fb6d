#pragma once
// Widgets driven as a finger would: an engine over a test design, an input router delivering
// holds once per frame, and a Counter component that records every handler call it receives.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/widgets/input.h"
#include "unit/scene/engine_fixture.h"

namespace widget_test {

inline std::vector<std::string> g_calls;

class Counter : public platform::Component {
  ESTANTE_COMPONENT(Counter)
 public:
  void handlers(platform::Handlers& h) override {
    h.add_text("tap", [](const std::string& what) { g_calls.push_back("tap " + what); });
    h.add("press", [] { g_calls.push_back("press"); });
    h.add("release", [] { g_calls.push_back("release"); });
    h.add("hold", [] { g_calls.push_back("hold"); });
    h.add_bool("flag", [](bool on) { g_calls.push_back(on ? "on" : "off"); });
    h.add_text("text", [](const std::string& t) { g_calls.push_back("text " + t); });
    h.add_text("load", [](const std::string& scene) { platform::Engine::current()->scenes().load(scene); });
    h.add_float("value", [](float v) {
      char text[32];
      std::snprintf(text, sizeof text, "value %.2f", v);
      g_calls.push_back(text);
    });
  }
};

class WidgetFixture : public engine_test::EngineFixture {
 protected:
  // Starts the engine with the Counter and routes input; holds are delivered every frame.
  void start_with_input() {
    g_calls.clear();
    start<Counter>();
    router_ = std::make_unique<platform::InputRouter>(engine());
    engine().on_input = [this] { router_->frame(); };
  }
  platform::InputRouter& router() { return *router_; }

  // Runs frames while a newly loaded scene still ignores taps.
  void settle_taps() {
    while (router_->settling()) engine().frame();
  }
  // A finger down at a point and up again one frame later, once the screen takes taps.
  void tap(platform::Vec2 p) { tap(p, p); }
  void tap(platform::Vec2 down, platform::Vec2 up) {
    settle_taps();
    router_->pointer_down(down);
    engine().frame();
    router_->pointer_up(up);
    engine().frame();
  }
  platform::Vec2 centre_of(const std::string& name) { return find(name).screen_rect().center(); }

  void TearDown() override { router_.reset(); }

 private:
  std::unique_ptr<platform::InputRouter> router_;
};

// A Counter object, so that designs can bind controls to "Counter.tap" and the like.
inline const char* kCounterObject = R"({"name": "Contador", "components": [{"type": "Counter"}]})";

}  // namespace widget_test
