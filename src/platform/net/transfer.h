#pragma once
// One GET transfer on a curl easy handle: where its body goes and how it ended. A download that
// must fit in its disk, whose answer announces no length, asks it with a HEAD request run beside
// it on the same multi handle while its body waits, paused (the length probe).

#include "platform/io/picture.h"
#include "platform/net/file_sink.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http.h"

namespace platform::net::detail {

enum class BodyKind { Text, Bytes, Picture, File, Sink };

// What a transfer brought. A transfer on the network thread publishes status, received and
// total while it runs; the rest is read once it is done.
struct TransferResult {
  bool done = false;
  bool transport_failed = false;
  bool no_space = false;
  std::atomic<long> status = 0;
  std::string error;
  std::atomic<std::uint64_t> received = 0;
  std::atomic<std::int64_t> total = -1;
  std::string etag;           // of the final answer
  std::string last_modified;  // of the final answer
  std::string text;
  std::vector<std::uint8_t> bytes;
  Picture picture;
};

class Engine;

class Transfer {
 public:
  using Clock = std::chrono::steady_clock;

  Transfer(BodyKind kind, std::string url, std::string file_path = {}, DownloadOptions download = {});
  Transfer(std::string url, std::shared_ptr<BodySink> sink, DownloadOptions download, std::string room_folder);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Sets up the easy handle; false (and the transfer finished as failed) if curl refuses.
  bool configure(const HttpOptions& options);
  // curl has finished the transfer with this code.
  void complete(CURLcode code);
  // Ends the transfer from our side (cancel, time limit, client closed).
  void abort(const std::string& reason, bool log_as_error);

  // Continues a transfer that paused when a pump's budget ran out, or that its sink held back.
  void resume();
  // The network thread's resume: continues a transfer its sink held back once the sink is ready
  // again.
  void resume_when_ready();
  // Paused, waiting to be resumed: the network thread then looks again soon.
  bool held_back() const { return paused_; }

  // Runs on the network thread instead of in pump() (asked for by its download options).
  bool on_network_thread() const { return on_network_thread_; }
  // Refuses the next body piece, ending the perform that brings it: the network thread is
  // asked to let go of the transfer. Safe from any thread.
  void interrupt() { interrupted_ = true; }

  void set_timeout(double seconds);
  // Why the transfer must end now (past its deadline, or silent for too long); empty if it need not.
  std::string overdue(Clock::time_point now) const;

  CURL* easy() const { return easy_; }
  const TransferResult& result() const { return result_; }

  // The length probe, run by whoever runs the transfer, on the same multi handle. curl takes no
  // handle from inside its callbacks, where the probe is asked for: the runner starts it after
  // each perform.
  // Not CURLE_OK when the transfer has ended meanwhile with this code (its body refused once the
  // probe let it go on): the runner then takes it out and finishes it as curl would have.
  CURLcode start_probe(CURLM* multi);
  // Of a probe: the transfer it asks the length for; null for any other transfer.
  Transfer* probe_of() const { return probe_of_; }
  // The probe ended with this code: the body goes on, judged by the length it found. The probe
  // is gone once this returns; the result is start_probe's.
  CURLcode probe_ended(CURLcode code);
  // Takes a running probe out of curl's hands, when the transfer itself leaves them.
  void drop_probe();

  // The engine that runs this transfer, null before it starts and after it ends.
  Engine* engine = nullptr;

 private:
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);
  bool should_wait();
  bool awaits_length();
  bool ask_length();
  CURLcode go_on_after_probe(std::int64_t length);
  std::int64_t length_to_come() const;
  bool sink_full();
  bool take(const char* data, std::size_t size);
  bool refuse(std::string reason);
  bool check_answer();
  void read_status();
  bool check_resumed_answer();
  bool check_room();
  void take_header(std::string_view line);
  void finish_body();
  std::string describe(CURLcode code) const;
  void fail(std::string error);
  void end();

  BodyKind kind_;
  std::string url_;
  std::string file_path_;
  std::unique_ptr<FileSink> file_;
  std::shared_ptr<BodySink> sink_;
  CURL* easy_ = nullptr;
  ResumeFrom resume_;
  double room_margin_ = -1;
  std::string room_folder_;
  bool room_short_ = false;  // refused for lack of room before writing
  curl_slist* headers_ = nullptr;
  std::string content_range_;  // of the final answer
  char error_buffer_[CURL_ERROR_SIZE] = {};
  bool answer_checked_ = false;
  bool discard_body_ = false;
  // Only HTTP(S) can pause in libcurl: a file:// read asked to pause fails instead, so it takes
  // its body whole, however the pump's budget stands.
  bool pausable_ = false;
  bool paused_ = false;  // of the thread that runs the transfer
  bool on_network_thread_ = false;
  std::atomic<bool> interrupted_ = false;
  RequestBounds bounds_;
  std::string refusal_;  // why take() refused the body
  std::uint64_t last_pump_ = 0;
  Clock::time_point started_ = Clock::now();
  // Written by whichever thread runs the transfer, read by the interface thread's deadlines.
  std::atomic<Clock::time_point> last_byte_ = started_;
  std::optional<Clock::time_point> deadline_;
  TransferResult result_;

  enum class Probe { None, Wanted, Asking, Done };
  Probe probe_state_ = Probe::None;
  std::optional<HttpOptions> probe_options_;  // kept for the probe by a download that checks its room
  std::unique_ptr<Transfer> probe_;
  CURLM* probe_multi_ = nullptr;
  std::int64_t probed_length_ = -1;  // of the whole file, by the probe
  bool head_only_ = false;           // this transfer is a probe
  Transfer* probe_of_ = nullptr;
};

}  // namespace platform::net::detail
