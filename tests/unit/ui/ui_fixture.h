#pragma once
// A stepped engine with the widget and ui kinds registered, scenes built from design text, and a
// sound player that records what it plays and when.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "ui/sound_source.h"

namespace ui::testing {

struct Shot {
  std::string clip;
  double time;
};

struct SoundLog {
  std::vector<Shot> shots;
  std::map<std::string, double> lengths;
  int players = 0;
  std::vector<std::string> clips_played() const;
};

class UiTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60;

  UiTest();
  ~UiTest() override;

  // Loads a scene whose "objects" list is given as JSON text.
  void load(const std::string& objects_json);
  platform::Object& find(const std::string& name);
  void run(double seconds);
  double now() { return engine.clock().time(); }

  std::shared_ptr<SoundLog> sounds = std::make_shared<SoundLog>();
  platform::Engine engine;
  std::string design_;
};

}  // namespace ui::testing
