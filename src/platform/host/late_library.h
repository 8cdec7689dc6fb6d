#pragma once
// A shared library that the player opens at run time rather than links: opened once, on a worker
// thread started early (so that its loading and relocation are paid off the interface thread) or,
// when nothing started it, by the first caller that needs it.

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class LateLibrary {
 public:
  // Given the opened handle (and the name it was opened by), takes what it needs from it; returns
  // "" when the library is usable, or why it is not (the handle then stays open: harmless, and it
  // is never opened twice).
  using Resolve = std::function<std::string(void* handle, const std::string& name)>;

  // `name` is the soname or path to open; `heading` starts the log line of a failure.
  LateLibrary(std::string name, std::string heading, Resolve resolve);
  ~LateLibrary();  // joins the worker
  LateLibrary(const LateLibrary&) = delete;
  LateLibrary& operator=(const LateLibrary&) = delete;

  // Another library to open; ignored once the opening has started.
  void set_name(const std::string& name);
  // Starts the opening on a worker thread; later calls do nothing.
  void start_on_worker();
  // Waits for the opening (running it here when nothing started it); true once usable.
  bool wait();
  // Waits until the worker's thread has ended, so that none of it outlives main.
  void join_worker();
  // Why it could not be opened ("" while it is usable or not yet tried).
  std::string error();

 private:
  std::shared_future<bool> start(bool on_worker);
  bool open(const std::string& name);

  std::mutex mutex_;
  std::string name_;
  const std::string tag_;
  const Resolve resolve_;
  bool started_ = false;
  std::shared_future<bool> loaded_;
  std::thread worker_;
  std::string error_;  // written once by the opening, read after it
  std::atomic<bool> usable_ = false;  // once set, a wait costs one load
};

}  // namespace platform
