#pragma once
// The client's network thread: runs the downloads that go at the network's pace on a curl multi
// handle of its own, so that neither the frame loop's work nor its pacing holds their sockets.
//
// The interface thread hands a configured transfer over with add() and gets it back either from
// take_finished() once curl has ended it, or at once with take_back(). Between the two only this
// thread touches the transfer's easy handle and runs its callbacks; the interface thread reads
// nothing of it but what the transfer publishes atomically (bytes so far, length, status, last
// byte's time).

#include <curl/curl.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::net::detail {

class Transfer;

class NetworkThread {
 public:
  using Finished = std::pair<Transfer*, CURLcode>;

  // on_finished runs on the network thread each time transfers end (to wake the interface
  // thread's wait); it must be safe to call from there.
  explicit NetworkThread(std::function<void()> on_finished);
  // Stops the thread. Every transfer must have been taken back or collected before.
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  void add(Transfer& transfer);
  // Takes a transfer back before its end was collected: once this returns the network thread no
  // longer touches it and will not report it. Waits at most for the piece being written.
  void take_back(Transfer& transfer);
  // The transfers curl has ended since the last call, with their codes.
  std::vector<Finished> take_finished();

 private:
  void run();
  // With the lock held: hands the new transfers to curl and lets go of those taken back.
  void apply_changes();
  std::vector<Finished> collect_ended();
  // Takes an ended transfer out of curl's hands, to be reported.
  void end(Transfer& transfer, CURLcode code, std::vector<Finished>& ended);
  void start_probes(std::vector<Finished>& ended);
  // Continues the transfers held back by a sink that has room again.
  void resume_ready();

  CURLM* multi_ = nullptr;
  std::function<void()> on_finished_;
  std::mutex mutex_;
  std::condition_variable let_go_;
  // Guarded by mutex_.
  std::vector<Transfer*> incoming_;
  std::vector<Transfer*> leaving_;
  std::vector<Finished> finished_;
  bool quit_ = false;
  // The network thread's own.
  std::vector<Transfer*> running_;
  std::thread thread_;
};

}  // namespace platform::net::detail
