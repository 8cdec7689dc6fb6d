#include "platform/net/network_thread.h"

#include "platform/net/transfer.h"

#include <algorithm>

namespace platform::net::detail {
namespace {

// The longest sleep between two looks at curl's timers; curl_multi_poll wakes sooner for them,
// for socket activity and for wake-ups.
constexpr int kPollMs = 1000;
// While a sink holds a transfer back, how often the thread looks whether it has room again.
constexpr int kHeldPollMs = 2;

}  // namespace

NetworkThread::NetworkThread(std::function<void()> on_finished)
    : multi_(curl_multi_init()), on_finished_(std::move(on_finished)) {
  thread_ = std::thread([this] { run(); });
}

NetworkThread::~NetworkThread() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
  curl_multi_cleanup(multi_);
}

void NetworkThread::add(Transfer& transfer) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(&transfer);
  }
  curl_multi_wakeup(multi_);
}

void NetworkThread::take_back(Transfer& transfer) {
  std::unique_lock lock(mutex_);
  if (std::erase(incoming_, &transfer)) return;
  if (std::erase_if(finished_, [&](const Finished& f) { return f.first == &transfer; })) return;
  // A piece being written ends the perform it belongs to, so the thread sees the request soon.
  transfer.interrupt();
  leaving_.push_back(&transfer);
  curl_multi_wakeup(multi_);
  let_go_.wait(lock, [&] { return std::find(leaving_.begin(), leaving_.end(), &transfer) == leaving_.end(); });
}

std::vector<NetworkThread::Finished> NetworkThread::take_finished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void NetworkThread::apply_changes() {
  for (Transfer* transfer : incoming_) {
    if (curl_multi_add_handle(multi_, transfer->easy()) == CURLM_OK)
      running_.push_back(transfer);
    else
      finished_.emplace_back(transfer, CURLE_FAILED_INIT);
  }
  incoming_.clear();
  if (leaving_.empty()) return;
  for (Transfer* transfer : leaving_) {
    // It may have ended in the last perform: then it is no longer in curl's hands.
    if (std::erase(running_, transfer)) {
      curl_multi_remove_handle(multi_, transfer->easy());
      transfer->drop_probe();
    }
    std::erase_if(finished_, [&](const Finished& f) { return f.first == transfer; });
  }
  leaving_.clear();
  let_go_.notify_all();
}

std::vector<NetworkThread::Finished> NetworkThread::collect_ended() {
  std::vector<Finished> ended;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    auto* transfer = static_cast<Transfer*>(owner);
    const CURLcode code = message->data.result;
    if (Transfer* body = transfer->probe_of()) {
      if (const CURLcode stopped = body->probe_ended(code); stopped != CURLE_OK) end(*body, stopped, ended);
      continue;
    }
    end(*transfer, code, ended);
  }
  return ended;
}

void NetworkThread::end(Transfer& transfer, CURLcode code, std::vector<Finished>& ended) {
  curl_multi_remove_handle(multi_, transfer.easy());
  transfer.drop_probe();
  std::erase(running_, &transfer);
  ended.emplace_back(&transfer, code);
}

// The length probes asked for during the last perform join the multi handle.
void NetworkThread::start_probes(std::vector<Finished>& ended) {
  for (std::size_t i = 0; i < running_.size();) {
    Transfer& transfer = *running_[i];
    if (const CURLcode code = transfer.start_probe(multi_); code != CURLE_OK)
      end(transfer, code, ended);
    else
      ++i;
  }
}

void NetworkThread::resume_ready() {
  for (Transfer* transfer : running_) transfer->resume_when_ready();
}

void NetworkThread::run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    apply_changes();
    lock.unlock();
    resume_ready();
    int still_running = 0;
    curl_multi_perform(multi_, &still_running);
    std::vector<Finished> ended = collect_ended();
    start_probes(ended);
    lock.lock();
    if (!ended.empty()) {
      finished_.insert(finished_.end(), ended.begin(), ended.end());
      on_finished_();
    }
    if (quit_ || !incoming_.empty() || !leaving_.empty()) continue;
    const bool held = std::any_of(running_.begin(), running_.end(), [](const Transfer* t) { return t->held_back(); });
    lock.unlock();
    // A wake-up sent while this thread was not polling is kept: the poll returns at once.
    curl_multi_poll(multi_, nullptr, 0, held ? kHeldPollMs : kPollMs, nullptr);
    lock.lock();
  }
  for (Transfer* transfer : running_) {
    curl_multi_remove_handle(multi_, transfer->easy());
    transfer->drop_probe();
  }
  running_.clear();
}

}  // namespace platform::net::detail
