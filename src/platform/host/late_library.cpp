/*
 * Opens a library once and shares the outcome through a future. start_on_worker() and wait() both
 * go through start(), where the first to arrive creates the task and later callers get the same
 * future. open() stores the failure text before the future becomes ready, so error() reads it only
 * after waiting.
 */
#include "platform/host/late_library.h"

#include <dlfcn.h>

#include "platform/host/log.h"

namespace platform {

LateLibrary::LateLibrary(std::string name, std::string tag, Resolve resolve)
    : name_(std::move(name)), tag_(std::move(tag)), resolve_(std::move(resolve)) {}

LateLibrary::~LateLibrary() { join_worker(); }

void LateLibrary::set_name(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (!started_) name_ = name;
}

void LateLibrary::start_on_worker() { start(true); }

bool LateLibrary::wait() {
  if (usable_.load(std::memory_order_acquire)) return true;
  if (!start(false).get()) return false;
  usable_.store(true, std::memory_order_release);
  return true;
}

void LateLibrary::join_worker() {
  // Moved out under the lock but joined outside it, so other callers are not blocked meanwhile; a
  // second call finds nothing to join.
  std::thread opening;
  {
    std::lock_guard lock(mutex_);
    opening = std::move(worker_);
  }
  if (opening.joinable()) opening.join();
}

std::string LateLibrary::error() {
  // Waiting may itself open the library when nothing has started it.
  if (wait()) return {};
  return error_;
}

std::shared_future<bool> LateLibrary::start(bool on_worker) {
  std::lock_guard lock(mutex_);
  if (!started_) {
    started_ = true;
    // Without a worker the task runs here with mutex_ held, so resolve_ must not call back into
    // this object.
    std::packaged_task<bool()> task([this, name = name_] { return open(name); });
    loaded_ = task.get_future().share();
    if (on_worker) worker_ = std::thread(std::move(task));
    else task();
  }
  return loaded_;
}

// Runs once, on the worker or on the first caller.
bool LateLibrary::open(const std::string& name) {
  // RTLD_NOW binds every function now, so an unresolved symbol fails here rather than at a later
  // call.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error_ = reason ? reason : "cannot open " + name;
  } else {
    error_ = resolve_(handle, name);
  }
  if (error_.empty()) return true;
  log::error(tag_ + ": " + error_);
  return false;
}

}  // namespace platform
