#include "platform/scene/task.h"

#include <exception>
#include <string>

#include "platform/host/log.h"
#include "platform/scene/clock.h"

namespace platform {

// ---- Task ----

std::coroutine_handle<> TaskPromiseBase::finish(TaskPromiseBase& p) noexcept {
  if (p.continuation && p.slot && !p.slot->finished) {
    p.slot->leaf = p.continuation;
    return p.continuation;
  }
  if (p.slot) p.slot->finished = true;
  return std::noop_coroutine();
}

void TaskPromiseBase::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("TASK FAILED ::: ") + e.what());
  } catch (...) {
    log::error("TASK FAILED ::: unknown exception");
  }
  if (slot) slot->finished = true;
}

// ---- Awaitables ----

void WaitAwaiter::suspend(std::coroutine_handle<> h, TaskSlot* slot) noexcept {
  if (!slot || !slot->scheduler) return;  // a task outside any scheduler stays suspended
  Scheduler& s = *slot->scheduler;
  const Clock& clock = s.clock();
  slot->leaf = h;
  slot->wait = std::move(wait);
  if (slot->wait.kind == Wait::Kind::ScaledTime) slot->wait.until += clock.time();
  if (slot->wait.kind == Wait::Kind::RealTime) slot->wait.until += clock.real_time();
  slot->wait_frame = clock.frame();
  // A wait for the end of the frame begun after drawing belongs to the next frame.
  if (slot->wait.kind == Wait::Kind::EndOfFrame && s.in_end_of_frame_) slot->wait_frame = clock.frame() + 1;
}

WaitAwaiter seconds(double s) { return {Wait{Wait::Kind::ScaledTime, s, 0, {}}}; }
WaitAwaiter real_seconds(double s) { return {Wait{Wait::Kind::RealTime, s, 0, {}}}; }
WaitAwaiter next_frame() { return {Wait{Wait::Kind::NextFrame, 0, 0, {}}}; }
WaitAwaiter end_of_frame() { return {Wait{Wait::Kind::EndOfFrame, 0, 0, {}}}; }
WaitAwaiter detail::until_condition(std::function<bool()> condition) {
  return {Wait{Wait::Kind::Condition, 0, 0, std::move(condition)}};
}

// ---- Scheduler ----

Scheduler::~Scheduler() {
  resuming_ = 0;
  stop_all();
}

std::uint64_t Scheduler::start(Task<> task, const void* owner) {
  if (!task.valid()) return 0;
  auto handle = task.release();
  auto slot = std::make_unique<TaskSlot>();
  slot->scheduler = this;
  slot->owner = owner;
  slot->root = handle;
  slot->leaf = handle;
  handle.promise().slot = slot.get();
  std::uint64_t id = next_id_++;
  auto entry = entries_.insert(entries_.end(), Entry{id, std::move(slot), {}, false});
  by_id_.emplace(id, entry);
  OwnedList& owned = by_owner_[owner];
  entry->owned_at = owned.insert(owned.end(), entry);
  resume(entry);
  sweep();
  return id;
}

void Scheduler::resume(EntryList::iterator entry) {
  TaskSlot& slot = *entry->slot;
  if (slot.finished) return finish(entry);
  slot.wait = Wait{};
  ++resuming_;
  slot.leaf.resume();
  --resuming_;
  if (slot.finished) finish(entry);
}

// Queues a finished entry for the sweep (once).
void Scheduler::finish(EntryList::iterator entry) {
  entry->slot->finished = true;
  if (entry->queued) return;
  entry->queued = true;
  finished_.push_back(entry);
}

void Scheduler::destroy(Entry& entry) {
  if (entry.slot->root) entry.slot->root.destroy();
  entry.slot->root = nullptr;
}

void Scheduler::stop(std::uint64_t id) {
  auto found = by_id_.find(id);
  if (found != by_id_.end()) finish(found->second);
  sweep();
}

void Scheduler::stop_owner(const void* owner) {
  auto found = by_owner_.find(owner);
  if (found != by_owner_.end()) {
    for (EntryList::iterator entry : found->second) finish(entry);
  }
  sweep();
}

void Scheduler::stop_all() {
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) finish(entry);
  sweep();
}

// A coroutine cannot be destroyed while it runs, so finished tasks are removed only when no
// task is being resumed. Destroying one may stop or start others: they queue for this loop.
void Scheduler::sweep() {
  if (resuming_ > 0) return;
  ++resuming_;  // no sweep inside this one
  while (!finished_.empty()) {
    std::vector<EntryList::iterator> batch;
    batch.swap(finished_);
    for (EntryList::iterator entry : batch) {
      destroy(*entry);
      auto owned = by_owner_.find(entry->slot->owner);
      owned->second.erase(entry->owned_at);
      if (owned->second.empty()) by_owner_.erase(owned);
      by_id_.erase(entry->id);
      entries_.erase(entry);
    }
  }
  --resuming_;
}

bool Scheduler::due(const Wait& wait) const {
  switch (wait.kind) {
    case Wait::Kind::None: return true;
    case Wait::Kind::ScaledTime: return clock_.time() + 1e-9 >= wait.until;
    case Wait::Kind::RealTime: return clock_.real_time() + 1e-9 >= wait.until;
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::EndOfFrame: return false;
    case Wait::Kind::Condition: return !wait.condition || wait.condition();
  }
  return true;
}

// A pass holds the sweep off (a condition may stop tasks), so no entry leaves the list under it.
void Scheduler::resume_due() {
  std::int64_t frame = clock_.frame();
  ++resuming_;
  // Entries started during this pass already ran to their first wait; they wait from this frame.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    TaskSlot& slot = *it->slot;
    if (slot.finished || slot.wait_frame >= frame) continue;
    if (due(slot.wait)) resume(it);
  }
  --resuming_;
  sweep();
}

void Scheduler::resume_end_of_frame() {
  in_end_of_frame_ = true;
  std::int64_t frame = clock_.frame();
  ++resuming_;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    TaskSlot& slot = *it->slot;
    if (slot.finished || slot.wait.kind != Wait::Kind::EndOfFrame) continue;
    if (slot.wait_frame > frame) continue;
    resume(it);
  }
  --resuming_;
  in_end_of_frame_ = false;
  sweep();
}

std::size_t Scheduler::count() const {
  std::size_t n = 0;
  for (auto& e : entries_) n += e.slot->finished ? 0 : 1;
  return n;
}

std::size_t Scheduler::count_owned_by(const void* owner) const {
  auto found = by_owner_.find(owner);
  if (found == by_owner_.end()) return 0;
  std::size_t n = 0;
  for (EntryList::iterator entry : found->second) n += entry->slot->finished ? 0 : 1;
  return n;
}

}  // namespace platform
