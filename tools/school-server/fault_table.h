#pragma once
// The faults in force, shared by every connection thread. It also owns the waits that faults
// impose (delays, stalls), so that stopping the server ends them at once.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "school-server/faults.h"

namespace school_server {

class FaultTable {
 public:
  // One fault per route: setting a route's fault replaces the one it had.
  void set(const RouteFault& route_fault);
  void clear();
  void clear(Route route);
  std::optional<Fault> find(Route route) const;
  std::vector<RouteFault> list() const;
  // Removes the route's fault when it is still `fault` (a one-shot fault firing); false when it
  // had changed or fired already.
  bool take(Route route, const Fault& fault);

  // Counts every change, so that a stalled transfer knows when to go on.
  std::uint64_t generation() const;

  // Waits for the duration; false when the server stopped meanwhile.
  bool sleep_for(std::chrono::milliseconds duration);
  // Waits until the faults differ from `generation`; false when the server stopped first.
  bool wait_for_change(std::uint64_t generation);

  // Ends every wait for good; later waits return false at once.
  void stop();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<Route, Fault> faults_;
  std::uint64_t generation_ = 0;
  bool stopped_ = false;
};

}  // namespace school_server
