#pragma once
// Loads scenes by name or build position, in place of the current one or on top of it, and
// unloads them by name. A load asked for while a frame step runs (inside a handler or a task)
// takes effect when that step is over; when several are asked for in one step, the first wins.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace platform {

enum class LoadMode { Single, Additive };

class SceneManager {
 public:
  using Builder = std::function<std::unique_ptr<Scene>(const std::string& name, int build_index)>;

  SceneManager();
  ~SceneManager();

  void set_builder(Builder builder) { builder_ = std::move(builder); }
  void set_build_list(std::vector<std::string> names) { build_list_ = std::move(names); }
  const std::vector<std::string>& build_list() const { return build_list_; }
  int build_index_of(const std::string& name) const;

  void load(const std::string& name, LoadMode mode = LoadMode::Single);
  void load(int build_index, LoadMode mode = LoadMode::Single);
  void unload(const std::string& name);
  bool has_pending() const { return !pending_.empty(); }
  // Carries out what was asked for; returns false when a scene failed to build.
  bool apply_pending();

  // The scene loaded in place (the current screen); scenes on top come after it.
  Scene* active() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }
  std::string current_name() const { return active() ? active()->name() : std::string(); }
  std::vector<Scene*> loaded() const;
  Scene* loaded_scene(const std::string& name) const;
  // A scene that no load replaces: the system alert lives there.
  Scene& persistent() { return *persistent_; }
  const Scene& persistent() const { return *persistent_; }
  std::int64_t loads_done() const { return loads_done_; }
  // True while a scene is built for a load in place: its design may refer only to its own
  // objects, as every scene loaded now ends with the load.
  bool building_in_place() const { return building_in_place_; }
  std::string last_error() const { return last_error_; }

  // Unloads every scene at once (shutdown, tests).
  void clear();

 private:
  struct Request {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadMode mode;
  };
  bool load_now(const std::string& name, LoadMode mode);

  Builder builder_;
  std::vector<std::string> build_list_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Request> pending_;
  std::int64_t loads_done_ = 0;
  std::string last_error_;
  bool building_in_place_ = false;
};

}  // namespace platform
