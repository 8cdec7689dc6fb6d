#pragma once
// A running engine with a real preference store in a fresh temporary folder, and the static
// state of a new launch: what the record and state operations need, without any screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/estado.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/store/preferences.h"
#include "support/folder/temp_folder.h"

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = platform::store::Preferences::open(dir_.file("prefs.sqlite"));
    ASSERT_TRUE(prefs_);
    platform::Engine::Options options;
    options.clock_mode = platform::Clock::Mode::Stepped;
    engine_ = std::make_unique<platform::Engine>(options);
    engine_->services().prefs = prefs_.get();
    reset_static_state();
    observer_ = platform::log::add_observer(
        [this](platform::log::Level, std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    platform::log::remove_observer(observer_);
    engine_.reset();
    prefs_.reset();
  }

  platform::store::Preferences& prefs() { return *prefs_; }
  const std::string& dir() const { return dir_.path(); }
  const std::vector<std::string>& log() const { return log_; }

 private:
  test_support::TempFolder dir_;
  std::unique_ptr<platform::store::Preferences> prefs_;
  std::unique_ptr<platform::Engine> engine_;
  std::vector<std::string> log_;
  int observer_ = 0;
};
