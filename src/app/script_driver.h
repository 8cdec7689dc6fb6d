#pragma once
// Drives a running player from a script, one line after another, between frames: taps land
// where a finger would, waits follow the player's clock. See usage() for the lines.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/geometry.h"

namespace platform {
class Engine;
class InputRouter;
class Renderer;
class Object;
namespace store {
class Preferences;
}
}  // namespace platform

namespace app {

class ScriptDriver {
 public:
  struct Context {
    platform::Engine& engine;
    platform::InputRouter& input;
    platform::Renderer* renderer = nullptr;  // null: screenshots are skipped
    platform::store::Preferences* prefs = nullptr;
    std::string screenshot_dir;
  };

  ScriptDriver(Context context, std::vector<std::string> lines);
  static std::vector<std::string> read_lines(const std::string& path, std::string& error);

  // Called once after every frame. Returns false when the script has ended.
  bool step();
  bool finished() const { return finished_; }
  bool failed() const { return !failure_.empty(); }
  // "line N: what failed"
  const std::string& failure() const { return failure_; }

  // The loaded objects, one per line, indented by depth.
  static std::string dump_tree(platform::Engine& engine);
  static std::vector<std::string> split_arguments(const std::string& line);
  static bool quote_left_open(const std::string& line);

 private:
  enum class Waiting { Nothing, Time, Scene, Pref, Active, Text, Settling, Touches };
  // A finger's next move: down or up at press_at_, not before `at` (real time) and never in the
  // frame of the move before it.
  struct Touch {
    bool down;
    double at;
  };

  bool run_line(const std::vector<std::string>& args);
  bool fail(const std::string& what);
  enum class Gesture { Tap, DoubleTap, Hold };
  bool tap_object(platform::Object* object, const std::string& name, Gesture gesture, double seconds);
  bool press_key(const std::string& name);
  bool type_text(const std::string& text);
  platform::Object* find_object(const std::string& name) const;
  std::string pref_text(const std::string& key, bool& present) const;
  bool pref_matches(const std::string& key, const std::string& value) const;
  bool scene_loaded(const std::string& name) const;
  std::string screenshot_path(const std::string& file) const;
  double now() const;

  Context ctx_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::size_t current_line_ = 0;
  bool finished_ = false;
  std::string failure_;

  Waiting waiting_ = Waiting::Nothing;
  double deadline_ = 0;
  std::string wait_name_, wait_value_;
  platform::Vec2 press_at_ = {0, 0};
  std::deque<Touch> touches_;
};

}  // namespace app
