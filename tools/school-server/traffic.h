#pragma once
// Body bytes the server has sent, by route: tests compare what a client received in all (its
// retries and resumes included) with the size of what it asked for.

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

 private:
  static std::size_t index(Route route) { return static_cast<std::size_t>(route); }
  std::array<std::atomic<std::uint64_t>, static_cast<std::size_t>(Route::Probe) + 1> sent_ = {};
};

}  // namespace school_server
