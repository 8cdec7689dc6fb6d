#pragma once
// Resumable tasks: C++20 coroutines that run on the interface thread and wait for a number of
// seconds, the next frame, the end of the frame or a condition. A task started by a component
// belongs to it: ending the component (or its scene) destroys the task where it waits.
//
//   platform::Task Fetch() {
//     auto request = http.get_text(url);
//     co_await platform::until([&] { return request->done(); });
//     co_await platform::seconds(0.5);
//     co_await Other();  // runs another task to its end
//   }

#include <coroutine>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

namespace platform {

class Clock;
struct TaskSlot;

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    TaskSlot* slot = nullptr;          // the scheduler entry of the outermost task
    std::coroutine_handle<> continuation;  // the task awaiting this one, if any

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  // Awaiting a task runs it inside the awaiting one, to its end.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Task(Handle h) : handle_(h) {}
  Handle handle_;
};

// What a waiting task waits for.
struct Wait {
  enum class Kind { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Condition };
  Kind kind = Kind::None;
  double until = 0;             // ScaledTime, RealTime
  std::int64_t after_frame = 0;  // NextFrame: resume in a frame later than this one
  std::function<bool()> condition;
};

class Scheduler;

struct TaskSlot {
  Scheduler* scheduler = nullptr;
  const void* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost coroutine to resume
  Wait wait;
  std::int64_t wait_frame = 0;  // the frame in which the wait began
  bool finished = false;
};

// The scheduler owns every running task and resumes it when its wait is over.
class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();

  // Starts a task now: it runs until its first wait, like a call. Returns an id for stop().
  std::uint64_t start(Task task, const void* owner);
  void stop(std::uint64_t id);
  void stop_owner(const void* owner);
  void stop_all();

  // Frame phases: resume what waits for time, a frame or a condition; then, after drawing,
  // what waits for the end of the frame.
  void resume_due();
  void resume_end_of_frame();

  std::size_t count() const;
  std::size_t count_owned_by(const void* owner) const;

  const Clock& clock() const { return clock_; }

 private:
  struct Entry {
    std::uint64_t id;
    std::unique_ptr<TaskSlot> slot;
  };
  void resume(Entry& entry);
  void destroy(Entry& entry);
  void sweep();
  bool due(const Wait& wait) const;

  const Clock& clock_;
  std::list<Entry> entries_;
  std::uint64_t next_id_ = 1;
  int resuming_ = 0;
  bool in_end_of_frame_ = false;
  friend struct WaitAwaiter;
};

// Awaitables. Each records its wait on the task's slot and suspends.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    suspend(h, h.promise().slot);
  }
  void await_resume() const noexcept {}
  void suspend(std::coroutine_handle<> h, TaskSlot* slot) noexcept;
};

// Waits this many seconds of scaled time (the game clock) or of real time.
WaitAwaiter seconds(double s);
WaitAwaiter real_seconds(double s);
// Resumes in the next frame, after its per-frame steps.
WaitAwaiter next_frame();
// Resumes in this frame, after drawing.
WaitAwaiter end_of_frame();
// Resumes in the first frame in which the condition holds (checked once per frame).
//
// g++ 12 destroys a lambda temporary of a co_await expression twice: never write
// `co_await until([r] { ... })` with captures that own something (a shared_ptr). Name the
// lambda first, capture plain pointers, or wait with until_done().
WaitAwaiter until(std::function<bool()> condition);

// Resumes once the job (an HTTP request, an extraction: anything with done()) is done.
template <typename Job>
WaitAwaiter until_done(const std::shared_ptr<Job>& job) {
  return until([job] { return job->done(); });
}
template <typename Job>
WaitAwaiter until_done(const std::unique_ptr<Job>& job) {
  Job* raw = job.get();
  return until([raw] { return raw->done(); });
}

}  // namespace platform
