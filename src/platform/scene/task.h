#pragma once
// Resumable tasks: C++20 coroutines that run on the interface thread and wait for a number of
// seconds, the next frame, the end of the frame, a job or a condition. A task started by a
// component belongs to it: ending the component (or its scene) destroys the task where it waits.
// A `Task<T>` gives a value to the task that awaits it (`co_return value`); `Task<>` gives none.
//
//   platform::Task<bool> Reachable(net::HttpClient& http, std::string url) {
//     auto request = co_await platform::until_done(http.get_text(url));  // the finished request
//     co_return !request->failed();
//   }
//   platform::Task<> Fetch() {
//     bool online = co_await Reachable(http, url);  // runs the other task to its end
//     co_await platform::seconds(0.5);
//   }
//
// Waiting safely. g++ 12 destroys twice a closure or braced temporary written inside a
// co_await expression (`co_await until([r] { ... })`, `co_await Awaiter{...}`), while values
// returned by a call are destroyed once. So the one way to wait for a job (an HTTP request, an
// extraction: anything with done()) is `co_await until_done(job)`, which holds the job itself
// and gives it back; `until(condition)` refuses at compile time a condition temporary that owns
// something, so the double destruction can only ever meet closures holding plain pointers,
// where it does no harm.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class Clock;
struct TaskSlot;

// What every task's promise shares: its place in the scheduler and the task awaiting it.
struct TaskPromiseBase {
  TaskSlot* slot = nullptr;              // the scheduler entry of the outermost task
  std::coroutine_handle<> continuation;  // the task awaiting this one, if any

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      return finish(h.promise());
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception();

  // Where a finished task goes on: the task awaiting it, else nowhere (its slot is done).
  static std::coroutine_handle<> finish(TaskPromiseBase& p) noexcept;
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  void return_value(T v) { value.emplace(std::move(v)); }
  T take() { return std::move(*value); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  void return_void() {}
  void take() {}
};

template <typename T = void>
class Task {
 public:
  struct promise_type : TaskPromise<T> {
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a task runs it inside the awaiting one, to its end, and gives its value.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
    TaskPromiseBase& child = handle_.promise();
    child.continuation = awaiting;
    child.slot = awaiting.promise().slot;
    return enter(child, handle_);
  }
  T await_resume() { return handle_.promise().take(); }

  Handle release() { return std::exchange(handle_, nullptr); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Task(Handle h) : handle_(h) {}
  static std::coroutine_handle<> enter(TaskPromiseBase& child, std::coroutine_handle<> h) noexcept;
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

template <typename T>
std::coroutine_handle<> Task<T>::enter(TaskPromiseBase& child, std::coroutine_handle<> h) noexcept {
  if (child.slot) child.slot->leaf = h;
  return h;
}

// The scheduler owns every running task and resumes it when its wait is over. Starting and
// stopping a task costs constant time (stop_owner: the owner's own tasks); each frame's passes
// visit every task once.
class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();

  // Starts a task now: it runs until its first wait, like a call. Returns an id for stop().
  std::uint64_t start(Task<> task, const void* owner);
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
  struct Entry;
  using EntryList = std::list<Entry>;
  using OwnedList = std::list<EntryList::iterator>;
  struct Entry {
    std::uint64_t id;
    std::unique_ptr<TaskSlot> slot;
    OwnedList::iterator owned_at;  // the entry's place in its owner's list
    bool queued = false;           // in finished_, waiting for the sweep
  };
  void resume(EntryList::iterator entry);
  void finish(EntryList::iterator entry);
  void destroy(Entry& entry);
  void sweep();
  bool due(const Wait& wait) const;

  const Clock& clock_;
  EntryList entries_;
  std::unordered_map<std::uint64_t, EntryList::iterator> by_id_;
  std::unordered_map<const void*, OwnedList> by_owner_;
  std::vector<EntryList::iterator> finished_;  // finished entries the next sweep removes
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

namespace detail {
WaitAwaiter until_condition(std::function<bool()> condition);
}  // namespace detail

// Resumes in the first frame in which the condition holds (checked once per frame). A condition
// written in the co_await expression may hold only what is harmless to destroy twice (plain
// pointers, references, `this`); wait for a job with until_done(), or name the condition first.
template <typename Condition>
WaitAwaiter until(Condition&& condition) {
  static_assert(std::is_lvalue_reference_v<Condition> ||
                    std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>,
                "g++ 12 destroys a condition temporary of a co_await expression twice: capture "
                "plain pointers, name the condition first, or wait for a job with until_done()");
  return detail::until_condition(std::function<bool()>(std::forward<Condition>(condition)));
}

// Waiting for a job that is shared: the awaiter keeps it alive and gives it back, done.
//   auto request = co_await until_done(http.get_text(url));
// A job that is done already goes on at once: two requests that ended in the same frame are
// taken in that frame, not one frame each.
template <typename Job>
struct SharedJobAwaiter : WaitAwaiter {
  std::shared_ptr<Job> job;
  bool await_ready() const noexcept { return job->done(); }
  std::shared_ptr<Job> await_resume() const noexcept { return job; }
};
// Waiting for a job that its caller owns: gives back a reference to it, done.
template <typename Job>
struct OwnedJobAwaiter : WaitAwaiter {
  Job* job;
  bool await_ready() const noexcept { return job->done(); }
  Job& await_resume() const noexcept { return *job; }
};

template <typename Job>
SharedJobAwaiter<Job> until_done(std::shared_ptr<Job> job) {
  Job* raw = job.get();
  return {detail::until_condition([raw] { return raw->done(); }), std::move(job)};
}
template <typename Job>
OwnedJobAwaiter<Job> until_done(const std::unique_ptr<Job>& job) {
  Job* raw = job.get();
  return {detail::until_condition([raw] { return raw->done(); }), raw};
}

}  // namespace platform
