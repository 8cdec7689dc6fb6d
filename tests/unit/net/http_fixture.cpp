/*
 * Runs the TLS loopback server that the HTTP client tests talk to, and pumps their client. The
 * suite's set-up creates a folder, makes certificates in it, and starts one server whose routes
 * answer with fixed content, errors, redirects, or bodies that are paced, cut short, silent or
 * very long. The blob routes send the bytes of blob_content(), which tests compare with what
 * arrived. Tests and handlers also share two atomics: a count of HEAD requests and a flag that
 * holds back some of their answers.
 */
#include "unit/net/http_fixture.h"
#include "support/folder/temp_folder.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace net_test {
namespace {

// The most that one call of a blob provider writes. The blob is 48 such pieces and 17 bytes more,
// so its last write is a short one.
constexpr std::size_t kPiece = 64 * 1024;

// Atomic because handlers run on the server's threads while the tests use these from their own.
// The count is not reset between tests, so a test takes the difference between two readings.
std::atomic<int> head_count = 0;
std::atomic<bool> heads_held = false;

// The blob without a length, as a streaming server sends it; a HEAD announces its length when
// `measured`.
void send_chunked_blob(const httplib::Request& req, httplib::Response& res, bool measured) {
  // Counted before the kind of answer is chosen, so a HEAD that gets no length counts too.
  if (req.method == "HEAD") ++head_count;
  // httplib passes HEAD requests to the Get handlers as well. The provider is there only for the
  // length it announces: a HEAD answer has no body, so there is nothing for it to send.
  if (req.method == "HEAD" && measured)
    return res.set_content_provider(kBlobSize, "application/octet-stream",
                                    [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
  // The provider runs after the handler has returned, so it owns its copy of the blob.
  res.set_chunked_content_provider("application/octet-stream",
                                   [body = blob_content()](std::size_t offset, httplib::DataSink& sink) {
                                     // Without an announced length only done() tells the client
                                     // that the body has ended.
                                     if (offset >= body.size()) {
                                       sink.done();
                                       return true;
                                     }
                                     return sink.write(body.data() + offset, std::min(body.size() - offset, kPiece));
                                   });
}

// Some handlers keep a reference to the server and ask it whether it is stopping, so the server
// must outlive them.
void add_routes(TestServer& server) {
  auto& routes = server.routes();
  routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello world", "text/plain"); });
  routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("not here", "text/plain");
  });
  // An error status with no body, where /missing sends one with its error.
  routes.Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 410; });
  // Redirects that would weaken the request: to a local file, from https down to http.
  routes.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
  routes.Get("/to-plain", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://127.0.0.1:" + std::to_string(closed_port()) + "/hello");
  });
  // A relative target, which stays on this server and on https, so the client may follow it.
  routes.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
  routes.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(png_2x1(), "image/png"); });
  routes.Get("/blob", [](const httplib::Request&, httplib::Response& res) {
    // httplib calls the provider again from the new offset until the announced length is sent, so
    // it may write less than it is asked for.
    res.set_content_provider(kBlobSize, "application/octet-stream",
                             [body = blob_content()](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(body.data() + offset, std::min(length, kPiece));
                             });
  });
  routes.Get("/chunked", [](const httplib::Request& req, httplib::Response& res) { send_chunked_blob(req, res, true); });
  routes.Get("/chunked-unmeasured",
             [](const httplib::Request& req, httplib::Response& res) { send_chunked_blob(req, res, false); });
  // As /chunked, its HEADs held unanswered while heads_held is set (or until the server stops).
  routes.Get("/chunked-held-head", [&server](const httplib::Request& req, httplib::Response& res) {
    send_chunked_blob(req, res, true);  // counted, then answered once the handler returns
    // Only a HEAD waits here: a GET of the same path goes straight on, so its body can be under
    // way while the probe is unanswered. Asking stopping() lets the handler leave when the server
    // shuts down during a hold.
    while (req.method == "HEAD" && heads_held && !server.stopping())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  // The same body with a pause between pieces, so that a download is seen in progress.
  routes.Get("/paced", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kBlobSize, "application/octet-stream",
                             [body = blob_content()](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               // About 49 pieces with a millisecond before each make the download
                               // last some 50 ms or more.
                               std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               return sink.write(body.data() + offset, std::min(length, kPiece));
                             });
  });
  // Announces a megabyte, sends a quarter of it and drops the connection.
  routes.Get("/reset", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1 << 20, "application/octet-stream",
                             [body = std::string(1 << 18, 'r')](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // The first call writes 262,144 of the 1,048,576 bytes announced.
                               // The next comes with offset 262,144 and returns false, which makes
                               // httplib give up the connection.
                               return offset == 0 && sink.write(body.data(), body.size());
                             });
  });
  // Headers and ten bytes, then silence until the client goes away or the server stops.
  routes.Get("/silent", [&server](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&server](std::size_t offset, httplib::DataSink& sink) {
      // After these ten bytes nothing more is written, so the offset stays at 10 and later calls
      // only sleep and check whether to go on.
      if (offset == 0) return sink.write("0123456789", 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return !server.stopping() && sink.is_writable();
    });
  });
  // 64 MiB without an announced length, as a broken server would send a page.
  routes.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    // One 64 KiB piece is built per request and sent again and again, so the server never holds
    // the whole body in memory.
    res.set_chunked_content_provider("text/plain", [piece = std::string(kPiece, 'h')](std::size_t offset,
                                                                                      httplib::DataSink& sink) {
      // Reached after 1024 pieces.
      if (offset >= (std::size_t{64} << 20)) {
        sink.done();
        return true;
      }
      return sink.write(piece.data(), piece.size());
    });
  });
  // Trickles a byte at a time until the client goes away or the server stops.
  routes.Get("/slow", [&server](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&server](std::size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // A failed write, as when the client has gone, ends the body just as stopping does.
      return !server.stopping() && sink.write("x", 1);
    });
  });
}

}  // namespace

std::unique_ptr<test_support::TempFolder> HttpsTest::folder_;
TestCertificates HttpsTest::certificates_;
std::unique_ptr<TestServer> HttpsTest::server_;

// The same bytes on each call. i * 7 alone repeats every 256 bytes, so i / 4096 shifts the pattern
// by one for each 4 KiB: byte 0 is 0 and byte 4096 is 1. Neighbouring blocks therefore differ, and
// a lost or swapped one shows in a comparison.
std::string blob_content() {
  std::string body(kBlobSize, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7 + i / 4096) & 0xff);
  return body;
}

int head_requests() { return head_count; }

void hold_heads(bool held) { heads_held = held; }

const std::string& png_2x1() {
  static const std::string png = [] {
    const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
        0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03,
        0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The size is passed because the data contains zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }();
  return png;
}

// Sleeps a millisecond only after a pump that left the request unfinished, so max_frames also sets
// the shortest time before giving up: 20000 frames are at least 20 seconds. A request that is
// already done is not pumped.
bool pump_until_done(platform::net::HttpClient& client, const platform::net::HttpRequest& request, int max_frames) {
  for (int frame = 0; frame < max_frames && !request.done(); ++frame) {
    client.pump();
    if (!request.done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return request.done();
}

// Each step needs the one before: the certificates go into the folder and the server is built from
// them. The routes are added before the start, so no request can arrive ahead of its route.
void HttpsTest::SetUpTestSuite() {
  folder_ = std::make_unique<test_support::TempFolder>();
  certificates_ = make_test_certificates(folder_->path());
  server_ = std::make_unique<TestServer>(certificates_);
  add_routes(*server_);
  server_->start();
}

void HttpsTest::TearDownTestSuite() {
  // The server goes first, while the folder with its certificates still exists.
  server_.reset();
  folder_.reset();
}

}  // namespace net_test
