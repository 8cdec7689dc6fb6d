/*
 * One flag for the whole process, guarded by a mutex, is raised by the noting threads and taken by
 * the waiter, so notes made before a wait merge into one. An atomic count of awaiting cores stands
 * beside it.
 */
#include "platform/media/media_news.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform::media {
namespace {

struct News {
  std::mutex mutex;
  std::condition_variable arrived;
  bool pending = false;
};

std::atomic<int> awaiting_cores = 0;

News& news() {
  static News instance;
  return instance;
}

}  // namespace

void note_media_news() {
  News& n = news();
  {
    // The flag changes under the lock, so a note cannot fall between a waiter's check and its
    // sleep and be missed.
    std::lock_guard lock(n.mutex);
    n.pending = true;
  }
  n.arrived.notify_all();
}

bool wait_for_media_news(double seconds) {
  News& n = news();
  std::unique_lock lock(n.mutex);
  const bool came = n.arrived.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return n.pending; });
  n.pending = false;
  return came;
}

void count_awaiting_core(bool awaiting) { awaiting_cores += awaiting ? 1 : -1; }

bool some_core_awaits_news() { return awaiting_cores.load() > 0; }

}  // namespace platform::media
