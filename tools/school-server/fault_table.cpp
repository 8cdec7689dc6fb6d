/*
 * Keeps the fault in force for each route in one map under one mutex, and lets threads wait until
 * that map changes or the server stops. Each change raises the generation and wakes the waiters,
 * which recheck their own condition. A caller should read generation() before find(), so that a
 * change in between makes wait_for_change return at once.
 */
#include "school-server/fault_table.h"

namespace school_server {

void FaultTable::set(const RouteFault& route_fault) {
  std::lock_guard lock(mutex_);
  faults_[route_fault.route] = route_fault.fault;
  ++generation_;
  changed_.notify_all();
}

void FaultTable::clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
  ++generation_;
  changed_.notify_all();
}

void FaultTable::clear(Route route) {
  std::lock_guard lock(mutex_);
  faults_.erase(route);
  ++generation_;
  changed_.notify_all();
}

std::optional<Fault> FaultTable::find(Route route) const {
  std::lock_guard lock(mutex_);
  auto it = faults_.find(route);
  if (it == faults_.end()) return std::nullopt;
  return it->second;
}

std::vector<RouteFault> FaultTable::list() const {
  std::lock_guard lock(mutex_);
  std::vector<RouteFault> result;
  for (const auto& [route, fault] : faults_) result.push_back({route, fault});
  return result;
}

bool FaultTable::take(Route route, const Fault& fault) {
  std::lock_guard lock(mutex_);
  auto it = faults_.find(route);
  // The check and the erase share one lock, so when two threads saw the same one-shot fault, only
  // the first gets true.
  if (it == faults_.end() || it->second.kind != fault.kind || it->second.arg != fault.arg) return false;
  faults_.erase(it);
  ++generation_;
  changed_.notify_all();
  return true;
}

std::uint64_t FaultTable::generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

bool FaultTable::sleep_for(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  // Changes to the faults wake this wait too, but only stopped_ ends it early.
  return !changed_.wait_for(lock, duration, [this] { return stopped_; });
}

bool FaultTable::wait_for_change(std::uint64_t generation) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopped_ || generation_ != generation; });
  return !stopped_;
}

void FaultTable::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

}  // namespace school_server
