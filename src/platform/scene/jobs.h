#pragma once
// Work that would hold up a frame (walking a book's folders, removing an old version) runs on
// the job runner's one thread, job after job in the order they were given. A task waits for a
// job with `co_await platform::until_done(job)` and reads its result there:
//
//   auto medida = platform::run_job([pasta] { return tamanho(pasta); });  // named first (task.h)
//   auto feita = co_await platform::until_done(std::move(medida));
//   rotulo->set_text(texto(feita->result()));
//
// A job holds only what it was given by value; it never touches the scene or the store.

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

template <typename T>
class Job {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  // The job's answer, once done().
  const T& result() const { return result_; }

  void finish(T result) {
    result_ = std::move(result);
    done_.store(true, std::memory_order_release);
  }

 private:
  T result_ = {};
  std::atomic<bool> done_ = false;
};

namespace detail {
void post_job(std::function<void()> work);
}

// Gives `work` to the job runner; the job is done once it has returned.
template <typename F>
std::shared_ptr<Job<std::invoke_result_t<F>>> run_job(F work) {
  using T = std::invoke_result_t<F>;
  static_assert(!std::is_void_v<T>, "a job answers with a value (a success flag at least)");
  auto job = std::make_shared<Job<T>>();
  detail::post_job([job, work = std::move(work)]() mutable { job->finish(work()); });
  return job;
}

// Blocks until every job given so far has run.
void wait_for_jobs();

// At the end of the process, before main returns: the job running finishes and its thread ends;
// the ones still queued, and any given later, never run (they are redone at the next start).
void stop_jobs();

}  // namespace platform
