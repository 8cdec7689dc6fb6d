#include "platform/net/engine.h"

#include "platform/net/network_thread.h"
#include "platform/net/transfer.h"

#include <algorithm>
#include <chrono>

namespace platform::net::detail {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Nothing of curl is touched before the first request: the library may still be opening
// (curl_library.h), and curl's global start is made there.
Engine::Engine(HttpOptions options) : options_(std::move(options)) {}

Engine::~Engine() {
  while (!running_.empty()) stop(*running_.back(), "client closed", false);
  // The network thread wakes this multi handle: it stops first.
  network_thread_.reset();
  if (multi_) curl_multi_cleanup(multi_);
}

NetworkThread& Engine::network_thread() {
  if (!network_thread_)
    network_thread_ = std::make_unique<NetworkThread>([multi = multi_] { curl_multi_wakeup(multi); });
  return *network_thread_;
}

void Engine::start(Transfer& transfer) {
  if (!transfer.configure(options_)) return;
  if (!multi_) multi_ = curl_multi_init();
  if (transfer.on_network_thread() && multi_) {
    network_thread().add(transfer);
  } else if (!multi_ || curl_multi_add_handle(multi_, transfer.easy()) != CURLM_OK) {
    transfer.abort("cannot start the transfer", true);
    return;
  }
  transfer.engine = this;
  running_.push_back(&transfer);
}

void Engine::stop(Transfer& transfer, const std::string& reason, bool log_as_error) {
  detach(transfer);
  transfer.abort(reason, log_as_error);
}

void Engine::forget(Transfer& transfer) {
  detach(transfer);
  transfer.engine = nullptr;
}

void Engine::detach(Transfer& transfer) {
  if (transfer.on_network_thread()) {
    network_thread().take_back(transfer);
  } else {
    curl_multi_remove_handle(multi_, transfer.easy());
    transfer.drop_probe();
  }
  std::erase(running_, &transfer);
}

// A transfer that curl ended, or that ended as the probe let its body go on (refused then).
void Engine::finish(Transfer& transfer, CURLcode code) {
  detach(transfer);
  transfer.complete(code);
  ++finished_count_;
}

// The length probes asked for during the last perform join the multi handle.
void Engine::start_probes() {
  for (std::size_t i = 0; i < running_.size();) {
    Transfer& transfer = *running_[i];
    const CURLcode code = transfer.on_network_thread() ? CURLE_OK : transfer.start_probe(multi_);
    if (code == CURLE_OK)
      ++i;
    else
      finish(transfer, code);
  }
}

// Keeps performing while body bytes keep arriving and the budget lasts, so that a fast download
// is not held to one buffer per frame; returns at once when nothing arrived.
void Engine::pump() {
  const std::chrono::duration<double, std::milli> budget(options_.pump_budget_ms);
  pump_until(Clock::now() + std::chrono::duration_cast<Clock::duration>(budget));
}

void Engine::pump_until(Clock::time_point deadline) {
  if (running_.empty()) return;
  pump_deadline_ = deadline;
  ++pump_number_;
  auto before = bytes_so_far();
  resume_paused();
  for (;;) {
    perform();
    start_probes();
    const auto after = bytes_so_far();
    collect_finished();
    enforce_deadlines();
    if (running_.empty() || after == before) return;
    // In milliseconds: the plain difference takes the clock's nanoseconds as its unit, and a
    // poll of that many "milliseconds" held the frame for an hour once a transfer stalled.
    const std::chrono::duration<double, std::milli> left = deadline - Clock::now();
    if (left.count() <= 0) return;
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(left.count()), nullptr);
    before = bytes_so_far();
  }
}

// The rest of the frame belongs to the transfers: after a first pump, they read for all of it,
// rather than one more pump's budget after a poll that sleeps while they lie paused.
void Engine::wait(int timeout_ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // A transfer added since the last pump has no socket yet: perform first, then poll.
  pump();
  while (!running_.empty()) {
    const std::chrono::duration<double, std::milli> left = end - Clock::now();
    if (left.count() <= 0) return;
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(left.count()), nullptr);
    pump_until(end);
  }
}

// The network thread resumes its own transfers.
void Engine::resume_paused() {
  for (auto* transfer : running_)
    if (!transfer->on_network_thread()) transfer->resume();
}

void Engine::perform() {
  int still_running = 0;
  curl_multi_perform(multi_, &still_running);
}

// What pump() has read: the network thread's transfers arrive without it.
std::uint64_t Engine::bytes_so_far() const {
  std::uint64_t total = 0;
  for (const auto* transfer : running_)
    if (!transfer->on_network_thread()) total += transfer->result().received;
  return total;
}

void Engine::collect_finished() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    auto& transfer = *static_cast<Transfer*>(owner);
    const auto code = message->data.result;
    if (Transfer* body = transfer.probe_of()) {
      if (const CURLcode ended = body->probe_ended(code); ended != CURLE_OK) finish(*body, ended);
      continue;
    }
    finish(transfer, code);
  }
  collect_finished_apart();
}

void Engine::collect_finished_apart() {
  if (!network_thread_) return;
  for (auto [transfer, code] : network_thread_->take_finished()) {
    std::erase(running_, transfer);
    transfer->complete(code);
    ++finished_count_;
  }
}

void Engine::enforce_deadlines() {
  const auto now = Clock::now();
  for (std::size_t i = 0; i < running_.size();) {
    const std::string reason = running_[i]->overdue(now);
    if (!reason.empty())
      stop(*running_[i], reason, true);
    else
      ++i;
  }
}

}  // namespace platform::net::detail
