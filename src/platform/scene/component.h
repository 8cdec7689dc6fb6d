#pragma once
// A component lives on a screen object: widgets (what is drawn and touched) and behaviours (the
// controllers of the screens) are both components. The frame loop calls its hooks: awake when its
// object first becomes active, enable and disable as it is switched on and off, start once before
// its first frame, update every frame, destroy at the end. It can own tasks; they end with it,
// and when its object goes inactive.

#include <cstdint>
#include <map>
#include <string>

#include "platform/scene/fields.h"
#include "platform/scene/task.h"

namespace platform {

class Object;
class Engine;

#define ESTANTE_COMPONENT(Name)                     \
 public:                                            \
  static constexpr const char* kType = #Name;       \
  const char* type() const override { return kType; }

class Component {
 public:
  virtual ~Component();

  virtual const char* type() const = 0;

  Object& object() const { return *object_; }
  // The engine running this component's scene; null when none runs (a component built alone).
  Engine* engine() const;
  bool has_object() const { return object_ != nullptr; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and on an object that is active with all its parents.
  bool active_and_enabled() const;

  // Starts a task owned by this component; it runs at once up to its first wait.
  std::uint64_t start_task(Task<> task);
  void stop_all_tasks();
  std::size_t running_tasks() const;

  // The design-facing side: fields that screen designs may set, and the named handlers that
  // controls may be bound to.
  virtual void describe(Fields&) {}
  virtual void handlers(Handlers&) {}
  const Handlers& handler_table();

  // Lifecycle driver, used by objects and the frame loop.
  void attach_to(Object* object) { object_ = object; }
  void lifecycle_activate();    // object became active in hierarchy (or was created active)
  void lifecycle_deactivate();  // object went inactive
  void lifecycle_start();       // before the first update
  void lifecycle_destroy();
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool live() const { return live_; }

 protected:
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

 public:
  virtual void update() {}

 private:
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_called_ = false;
  bool live_ = false;  // its object is active in a loaded scene
  bool destroyed_ = false;
  std::unique_ptr<Handlers> handlers_;
};

}  // namespace platform
