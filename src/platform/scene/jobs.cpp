#include "platform/scene/jobs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// One worker, started by the first job. At the end of the process the job running finishes and
// the ones still queued are dropped: what they would have done is redone at the next start.
class JobRunner {
 public:
  ~JobRunner() { stop(); }

  // The job running finishes, the queued ones are dropped, and none given later runs.
  void stop() {
    std::thread worker;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      queue_.clear();
      worker = std::move(worker_);
    }
    wake_.notify_all();
    idle_.notify_all();
    if (worker.joinable()) worker.join();
  }

  void post(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      queue_.push_back(std::move(work));
      ++posted_;
      if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
  }

  void wait_idle() {
    std::unique_lock lock(mutex_);
    const unsigned long long target = posted_;
    idle_.wait(lock, [&] { return finished_ >= target || stopping_; });
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      std::function<void()> work = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      work();
      work = nullptr;  // what the job held goes before it counts as finished
      lock.lock();
      ++finished_;
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  unsigned long long posted_ = 0;
  unsigned long long finished_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

JobRunner& runner() {
  static JobRunner instance;
  return instance;
}

}  // namespace

void detail::post_job(std::function<void()> work) { runner().post(std::move(work)); }

void wait_for_jobs() { runner().wait_idle(); }

void stop_jobs() { runner().stop(); }

}  // namespace platform
