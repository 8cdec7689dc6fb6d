/*
 * Runs a component's hooks according to a few flags and ties its tasks to the running engine's
 * scheduler, which knows them by owner pointer. Activation leads to awake and enable, deactivation
 * undoes the enable, and destruction deactivates first. Each flag is changed before its hook runs,
 * so a hook that re-enters these methods does not run twice.
 */
#include "platform/scene/component.h"

#include "platform/scene/engine.h"
#include "platform/scene/object.h"

namespace platform {

Component::~Component() {
  if (Engine* e = Engine::current()) e->scheduler().stop_owner(this);
}

Engine* Component::engine() const { return Engine::current(); }

bool Component::active_and_enabled() const {
  return enabled_ && object_ && live_ && object_->active_in_hierarchy() && !object_->destroying();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before activation only the flag is stored; lifecycle_activate reads it later.
  if (!live_ || !awoken_) return;
  if (enabled && !enable_called_) {
    enable_called_ = true;
    on_enable();
  } else if (!enabled && enable_called_) {
    enable_called_ = false;
    on_disable();
  }
}

std::uint64_t Component::start_task(Task<> task) {
  Engine* e = Engine::current();
  if (!e) return 0;
  return e->scheduler().start(std::move(task), this);
}

void Component::stop_all_tasks() {
  if (Engine* e = Engine::current()) e->scheduler().stop_owner(this);
}

std::size_t Component::running_tasks() const {
  Engine* e = Engine::current();
  return e ? e->scheduler().count_owned_by(this) : 0;
}

const Handlers& Component::handler_table() {
  if (!handlers_) {
    handlers_ = std::make_unique<Handlers>(this);
    handlers(*handlers_);
  }
  return *handlers_;
}

void Component::lifecycle_activate() {
  if (destroyed_) return;
  live_ = true;
  if (!awoken_) {
    awoken_ = true;
    awake();
  }
  // awake() may have disabled the component or deactivated its object, so both flags are read
  // again.
  if (enabled_ && !enable_called_ && live_) {
    enable_called_ = true;
    on_enable();
  }
}

void Component::lifecycle_deactivate() {
  if (!live_) return;
  live_ = false;
  if (enable_called_) {
    enable_called_ = false;
    on_disable();
  }
  // Tasks belong to an active object; they end when it goes inactive.
  stop_all_tasks();
}

void Component::lifecycle_start() {
  if (started_ || destroyed_) return;
  started_ = true;
  start();
}

void Component::lifecycle_destroy() {
  if (destroyed_) return;
  if (live_) lifecycle_deactivate();
  destroyed_ = true;
  // A component that never awoke gets no on_destroy.
  if (awoken_) on_destroy();
  // Catches tasks that on_destroy itself started.
  stop_all_tasks();
}

}  // namespace platform
