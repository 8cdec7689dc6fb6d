#pragma once
// The running player: services, engine, renderer and input wired together, and the frame loop.

#include <memory>
#include <string>

#include "app/options.h"
#include "app/runtime.h"
#include "app/player_settings.h"

namespace platform {
class Engine;
}  // namespace platform

namespace app {

class ScriptDriver;

class Player {
 public:
  Player(Options options, PlayerSettings settings);
  ~Player();

  // Sets everything up; false (with a message on standard error) when it cannot start.
  bool start();
  // Runs frames until the window closes or the script ends; returns the exit code.
  int run();

  platform::Engine& engine() { return *runtime_.engine; }

 private:
  bool frame_once();
  void pace_frame(double frame_started);
  void follow_screen_requests();

  Options options_;
  PlayerSettings settings_;
  Runtime runtime_;
  std::unique_ptr<ScriptDriver> driver_;
  bool quit_ = false;
  int screen_requests_seen_ = 0;
  bool never_sleep_ = false;
  bool media_warmed_ = false;
  int frames_before_warm_up_ = 0;
  static constexpr int kLatestWarmUpFrame = 30;
};

// Registers every component type that screen designs may name.
void register_components(platform::Engine& engine);

}  // namespace app
