#pragma once
// The HTTP client of the platform layer: GET requests for text, bytes, a decoded picture, or a
// body streamed into a file, advanced from the frame loop without threads of our own.
//
// Backend: libcurl's multi interface (engine.cpp, transfer.cpp). Certificate checks are always on;
// the only choice is which CA file to trust (empty: the system store). Requests follow up to ten
// redirects, from https only to https and never to file://. Falls short of a full client on
// purpose: GET only (and a HEAD for a download's length, below), no request headers or body, no
// cookies; proxies only through curl's environment variables. Everything runs on the calling
// (interface) thread, except the downloads (into files or sinks) asked to go on the network
// thread (DownloadOptions::on_network_thread); the client and its requests are still used from
// the interface thread only, and are not thread-safe. On Android this backend is what a port replaces.
//
// A request never blocks: start it, call HttpClient::pump() once per frame, and read the result
// when done() turns true. Dropping the last handle of a request cancels its transfer; destroying the
// client finishes every live request as failed, so handles stay safe to read afterwards.

#include "platform/io/picture.h"
#include "platform/net/url.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

namespace detail {
class Engine;
class Transfer;
}  // namespace detail

// Bounds of a request. A breach fails the request as a transport failure with its reason, which
// every route takes as its connection failure.
struct RequestBounds {
  std::uint64_t max_body_bytes = 0;  // the largest body taken (an announced larger one fails at once); 0: none
  double stall_seconds = 0;          // fails after this long without a byte; 0: never
  double total_seconds = 0;          // fails after this long in all; 0: never
};

struct HttpOptions {
  // PEM file of the certificate authorities to trust; empty: the system's store.
  std::string ca_file;
  // How long one pump() may keep draining while data keeps arriving, in milliseconds. With 0
  // every pump is out of time at once, as on a machine too slow for any budget (tests): each
  // transfer that can pause then takes one piece per pump; file:// reads never pause.
  double pump_budget_ms = 4.0;
  // Receive buffer per transfer; large buffers keep a fast download to few callbacks.
  std::size_t receive_buffer_bytes = 1 << 20;
  // Pages and lists (get_text, get_bytes) and pictures: a few MiB, and no server may hold a
  // request for ever. Downloads into files are bounded by the disk instead, and only a stall ends
  // them (a route may watch them more closely).
  RequestBounds text = {.max_body_bytes = 4 << 20, .stall_seconds = 30, .total_seconds = 120};
  RequestBounds picture = {.max_body_bytes = 16 << 20, .stall_seconds = 30, .total_seconds = 120};
  RequestBounds file = {.max_body_bytes = 0, .stall_seconds = 30, .total_seconds = 0};
};

// Where a broken download goes on from: the bytes already in its file, and what identified the
// file in the answer that brought them (its ETag, or its Last-Modified date).
struct ResumeFrom {
  std::uint64_t offset = 0;
  std::string validator;
};

// How a download into a file goes.
struct DownloadOptions {
  // Goes on with a broken download instead of starting afresh (offset 0: from the start).
  ResumeFrom resume;
  // Fails at once for lack of space, before a byte is written, when the announced length (of
  // what is left, for a resume) and this fraction more do not fit in the free space of the
  // file's file system. An answer that announces no length (a chunked one) holds its body back
  // while a HEAD request to the same address asks the length; when that gives none either, the
  // body is taken unchecked. Negative: no check; the disk then fills as the body arrives.
  double room_margin = -1;
  // Receives the body and writes it into the file on the client's network thread, in pieces as
  // large as the receive buffer, instead of in pump(): the transfer goes at the network's pace
  // however busy the frame loop is. The frame loop still sees it end in pump() or wait(); while
  // it runs, only done(), progress(), bytes_received(), total_bytes() and status() are live.
  // A download into a sink is then fed on the network thread too.
  bool on_network_thread = false;
};

// Where a download's body goes when it is handed over as it arrives rather than written into a
// file: an unpacker, say. Called on the thread that runs the transfer: the interface thread, or
// the network thread for a download that goes there (DownloadOptions::on_network_thread). Each
// transfer is handed from one to the other with a lock, so a sink fed by one transfer after
// another sees one thread at a time.
class BodySink {
 public:
  virtual ~BodySink() = default;
  // Whether it takes more bytes now. While it does not, the transfer holds them back: it pauses
  // and offers them again at a later pump, or on the network thread once this turns true, so the
  // sink never makes either wait.
  virtual bool ready() const = 0;
  // A resumed download's answer begins at this byte of the whole body: the offset asked for, or
  // 0 when the whole body comes again (the file changed). False refuses the answer.
  virtual bool begin_at(std::uint64_t offset) = 0;
  // Takes the body's next bytes; false refuses them, and the transfer fails with error().
  virtual bool write(const char* data, std::size_t size) = 0;
  virtual std::string error() const = 0;
};

class HttpClient;

class HttpRequest {
 public:
  // Only the client creates requests.
  class Key {
    Key() = default;
    friend class HttpClient;
  };
  HttpRequest(Key, std::unique_ptr<detail::Transfer> transfer);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool done() const;
  // 0..1 from the announced length; 1 once finished successfully.
  float progress() const;
  std::uint64_t bytes_received() const;
  // The announced length of the body (or, when it announced none, the one a HEAD found for a
  // download that checks its room), -1 while unknown.
  std::int64_t total_bytes() const;

  // The transfer itself failed: no connection, reset, TLS, missing file, write error, timeout,
  // stall, a body over its bound, cancel, or a picture that does not decode.
  bool transport_failed() const;
  // The body could not be written into its file for lack of space (a full disk, a quota, the
  // largest file size): the user needs room, not a better connection.
  bool no_space() const;
  // The HTTP status of the final answer, 0 when there was none (file:// or no answer).
  long status() const;
  bool error_status() const { return status() >= 400; }
  bool failed() const { return transport_failed() || error_status(); }
  // Why it failed ("HTTP 404" for an error status); empty when it did not.
  std::string error() const;
  // The final answer's ETag, or its Last-Modified date when it has none; empty when neither
  // came. A download can be resumed against it.
  std::string validator() const;

  const std::string& text() const;
  const std::vector<std::uint8_t>& bytes() const;
  const Picture& picture() const;

  // Stops the transfer; the request is then done and failed with the error "cancelled".
  void cancel();
  // Limits the whole request to this many seconds from its start, in place of its kind's bound;
  // 0 or less: no limit.
  void set_timeout_seconds(double seconds);

 private:
  std::unique_ptr<detail::Transfer> transfer_;
};

class HttpClient {
 public:
  explicit HttpClient(HttpOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpRequest> get_text(const std::string& url);
  std::shared_ptr<HttpRequest> get_bytes(const std::string& url);
  // Decodes PNG or JPEG once the body is complete.
  std::shared_ptr<HttpRequest> get_picture(const std::string& url);
  // Streams the body into the file at path (created or replaced once the first body bytes of a
  // successful answer arrive; an error-status answer leaves an existing file as it was). After a
  // failure the file holds what had arrived; the caller decides whether to keep it.
  std::shared_ptr<HttpRequest> download_to_file(const std::string& url, const std::string& path);
  // The same with options. A resume asks for the bytes from `resume.offset` on, if the file is
  // still the one `resume.validator` names. A partial answer (206) is appended to the file's first
  // `resume.offset` bytes; a whole one (200: the file changed) replaces the file. Progress and
  // bytes received then count from the start of the file.
  std::shared_ptr<HttpRequest> download_to_file(const std::string& url, const std::string& path,
                                                DownloadOptions options);

  // Hands the body to the sink as it arrives, with the options of a download into a file (a
  // resume asks for the bytes from `resume.offset` on); the room is judged on the file system of
  // `room_folder`. The sink's end is the caller's to tell: the request says only how the
  // transfer ended.
  std::shared_ptr<HttpRequest> download_to_sink(const std::string& url, std::shared_ptr<BodySink> sink,
                                                DownloadOptions options, std::string room_folder);

  // Advances every transfer; called once per frame. Returns within about pump_budget_ms.
  void pump();
  // Whether any transfer is still running.
  bool busy() const;
  // Spends up to timeout_ms waiting for network activity and pumps when it comes: the frame
  // loop calls it instead of sleeping, so a request's round trips do not wait a frame each.
  void wait(double timeout_ms);
  // How many requests have ended so far: the frame loop starts the next frame at once when one
  // ended during its wait, so the task awaiting it goes on without waiting out the frame.
  std::uint64_t finished_count() const;

 private:
  std::shared_ptr<HttpRequest> start(std::unique_ptr<detail::Transfer> transfer);

  std::unique_ptr<detail::Engine> engine_;
};

}  // namespace platform::net
