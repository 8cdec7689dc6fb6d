#pragma once
// Body bytes the server has sent, by route: tests compare what a client received in all (its
// retries and resumes included) with the size of what it asked for. And the requests received
// and those done with (answered and logged), so that a test waits for the server's request
// lines instead of for a while.

#include <array>
#include <atomic>
#include <cstdint>

#include "school-server/faults.h"

namespace school_server {

class Traffic {
 public:
  void add(Route route, std::uint64_t bytes) { sent_[index(route)] += bytes; }
  std::uint64_t sent(Route route) const { return sent_[index(route)]; }
  void clear() {
    for (auto& bytes : sent_) bytes = 0;
  }

  void request_received() { ++received_; }
  void request_done() { ++done_; }
  // Whether every request received so far is done with (its request line logged).
  bool settled() const {
    const std::uint64_t received = received_;  // read first: a request arriving after it does not count
    return done_ >= received;
  }

 private:
  static std::size_t index(Route route) { return static_cast<std::size_t>(route); }
  std::array<std::atomic<std::uint64_t>, static_cast<std::size_t>(Route::Probe) + 1> sent_ = {};
  std::atomic<std::uint64_t> received_ = 0, done_ = 0;
};

}  // namespace school_server
