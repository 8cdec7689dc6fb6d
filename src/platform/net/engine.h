#pragma once
// The curl multi handle and the transfers it runs; pump() advances them from the frame loop. The
// downloads that go on the network thread are started, watched (deadlines) and ended here too.

#include "platform/net/http.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::net::detail {

class NetworkThread;
class Transfer;

class Engine {
 public:
  explicit Engine(HttpOptions options);
  // Every transfer still running ends as failed ("client closed").
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void start(Transfer& transfer);
  // Stops a running transfer and finishes it as failed with this reason.
  void stop(Transfer& transfer, const std::string& reason, bool log_as_error);
  // Lets go of a running transfer whose owner is going away.
  void forget(Transfer& transfer);

  void pump();
  // Spends up to timeout_ms on the transfers: reading while data arrives, sleeping on their
  // sockets while none does.
  void wait(int timeout_ms);
  bool busy() const { return !running_.empty(); }

  // Which pump is running (counting from 1), and whether its time budget is spent. A transfer that
  // has already taken body bytes in this pump pauses once the budget is spent, so that one pump
  // cannot keep reading a fast socket for long.
  std::uint64_t pump_number() const { return pump_number_; }
  // How many transfers have ended so far (done, failed or stopped).
  std::uint64_t finished_count() const { return finished_count_; }
  bool out_of_time() const { return std::chrono::steady_clock::now() >= pump_deadline_; }

 private:
  using Clock = std::chrono::steady_clock;
  // pump() with this deadline as its budget.
  void pump_until(Clock::time_point deadline);
  void resume_paused();
  void perform();
  void collect_finished();
  // The network thread's finished transfers.
  void collect_finished_apart();
  NetworkThread& network_thread();
  void enforce_deadlines();
  void detach(Transfer& transfer);
  void finish(Transfer& transfer, CURLcode code);
  void start_probes();
  std::uint64_t bytes_so_far() const;

  HttpOptions options_;
  CURLM* multi_ = nullptr;
  std::vector<Transfer*> running_;  // all, those on the network thread included
  std::unique_ptr<NetworkThread> network_thread_;  // started with the first download that goes there
  std::uint64_t pump_number_ = 0;
  std::uint64_t finished_count_ = 0;
  std::chrono::steady_clock::time_point pump_deadline_;
};

}  // namespace platform::net::detail
