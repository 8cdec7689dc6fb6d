#pragma once
// The frame loop and what it owns: the clock, the task scheduler, the scene manager, the
// component registry and the screen designs. One engine runs at a time; components reach it
// through Engine::current().
//
// One frame: clock tick; platform pumps (network, media); input; start-up of new components;
// per-frame steps; due tasks; drawing; end-of-frame tasks. Scene loads and object destruction
// asked for during a step happen when that step is over.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/clock.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/services.h"
#include "platform/scene/task.h"

namespace platform {

class DesignLoader;

class Engine {
 public:
  struct Options {
    std::string assets_dir;  // holds scenes/, templates/, images/
    Clock::Mode clock_mode = Clock::Mode::Real;
    double step_seconds = 1.0 / 60.0;
    Vec2 screen_size = {1280, 720};
  };

  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();

  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  ComponentRegistry& registry() { return registry_; }
  DesignLoader& designs() { return *designs_; }
  const Options& options() const { return options_; }
  Services& services() { return services_; }

  Vec2 screen_size() const { return screen_size_; }
  void set_screen_size(Vec2 size);

  // Runs one frame.
  void frame();
  // Runs frames until the condition holds or the limit is reached; true when it held.
  bool run_until(const std::function<bool()>& condition, int max_frames);
  void run_frames(int count);

  // Hooks of the layers above: platform pumps, input delivery and drawing.
  std::function<void()> on_pump;
  std::function<void()> on_input;
  std::function<void()> on_draw;

  // Across every loaded scene (the persistent one last).
  Object* find(std::string_view name_or_path) const;
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  template <typename T>
  T* find_component() const;
  void visit_loaded(const std::function<void(Object&)>& fn) const;

  // Creates an instance of a template from assets/templates/ at the top of the current screen
  // (or under parent). Returns null (and logs) when the template cannot be read.
  Object* instantiate(const std::string& template_name, Object* parent = nullptr);

  void queue_destroy(Object* object);

  // find() remembers what it found for a plain name until the tree changes in a way that could
  // change the answer: an object added forgets its own names and those below it (a screen that
  // adds thousands of rows, each looking up the same few names, stays linear); any other change
  // (a removal or reorder, a scene loaded or unloaded) forgets them all; a rename forgets both
  // of its names.
  void forget_found(const Object& added);
  void forget_all_found() { found_.clear(); }
  void forget_name(const std::string& name) { found_.erase(name); }
  // Ends what was asked for during the step that just ran.
  void settle();

 private:
  void start_new_components();
  void update_components();
  void flush_destroyed();
  std::vector<Component*> collect_live_components() const;
  mutable std::size_t live_components_seen_ = 512;  // last walk's count, to reserve the next

  Options options_;
  Services services_;
  Vec2 screen_size_;
  Clock clock_;
  Scheduler scheduler_;
  ComponentRegistry registry_;
  mutable std::unordered_map<std::string, Object*> found_;  // outlives the scenes
  SceneManager scenes_;
  std::unique_ptr<DesignLoader> designs_;
  std::vector<Object*> doomed_;
  Engine* previous_ = nullptr;
};

template <typename T>
T* Engine::find_component() const {
  T* found = nullptr;
  visit_loaded([&](Object& o) {
    if (!found && !o.destroying())
      if (auto* t = o.get<T>()) found = t;
  });
  return found;
}

}  // namespace platform
