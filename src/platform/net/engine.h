#pragma once
// The curl multi handle and the transfers it runs; pump() advances them from the frame loop.

#include "platform/net/http.h"

#include <curl/curl.h>

#include <string>
#include <vector>

namespace platform::net::detail {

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
  bool busy() const { return !running_.empty(); }

 private:
  void perform();
  void collect_finished();
  void enforce_deadlines();
  void detach(Transfer& transfer);
  std::uint64_t bytes_so_far() const;

  HttpOptions options_;
  CURLM* multi_ = nullptr;
  std::vector<Transfer*> running_;
};

}  // namespace platform::net::detail
