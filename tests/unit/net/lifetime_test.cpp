// Ending requests early: cancel, dropped handles, a closed client, a time limit, the bounds.
#include "unit/net/http_fixture.h"
#include "support/folder/temp_folder.h"

namespace net_test {
namespace {

using platform::net::HttpClient;

void pump_frames(HttpClient& client, int frames) {
  for (int i = 0; i < frames; ++i) {
    client.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A request caught under way, of each way of running: pumped by the frame loop, or a download on
// the network thread, trickling or as fast as loopback goes.
struct Live {
  const char* what;
  const char* path;
  bool download;  // into a file, on the network thread
};
const Live kLive[] = {
    {"a pumped request", "/slow", false},
    {"a trickling download on the network thread", "/slow", true},
    {"a fast download on the network thread", "/huge", true},
};

std::shared_ptr<platform::net::HttpRequest> start_live(HttpClient& client, const Live& live, const std::string& address,
                                                       const std::string& file) {
  auto request = live.download ? client.download_to_file(address, file, {.resume = {}, .room_margin = -1, .on_network_thread = true})
                               : client.get_text(address);
  for (int i = 0; i < 20000 && request->bytes_received() == 0; ++i) pump_frames(client, 1);
  return request;
}

TEST_F(HttpsTest, CancelEndsTheRequestAsFailed) {
  test_support::TempFolder target;
  HttpClient client(trusted());
  for (const auto& live : kLive) {
    SCOPED_TRACE(live.what);
    auto request = start_live(client, live, url(live.path), target.file("video.mp4"));
    ASSERT_GT(request->bytes_received(), 0u);
    ASSERT_FALSE(request->done());
    request->cancel();
    EXPECT_TRUE(request->done());
    EXPECT_TRUE(request->transport_failed());
    EXPECT_EQ(request->error(), "cancelled");
    EXPECT_FALSE(client.busy());
    request->cancel();
    auto after = client.get_text(url("/hello"));
    ASSERT_TRUE(pump_until_done(client, *after));
    EXPECT_EQ(after->text(), "hello world");
  }
}

TEST_F(HttpsTest, DroppingTheHandleStopsTheTransfer) {
  test_support::TempFolder target;
  HttpClient client(trusted());
  for (const auto& live : kLive) {
    SCOPED_TRACE(live.what);
    auto request = start_live(client, live, url(live.path), target.file("video.mp4"));
    ASSERT_TRUE(client.busy());
    request.reset();
    EXPECT_FALSE(client.busy());
    pump_frames(client, 5);
  }
}

TEST_F(HttpsTest, ClosingTheClientFinishesLiveRequests) {
  auto client = std::make_unique<HttpClient>(trusted());
  auto slow = client->get_text(url("/slow"));
  auto download = client->download_to_file(url("/slow"), "/dev/null");
  auto apart = client->download_to_file(url("/slow"), "/dev/null", {.resume = {}, .room_margin = -1, .on_network_thread = true});
  pump_frames(*client, 20);
  client.reset();
  for (const auto& request : {slow, download, apart}) {
    EXPECT_TRUE(request->done());
    EXPECT_TRUE(request->transport_failed());
    EXPECT_EQ(request->error(), "client closed");
  }
}

TEST_F(HttpsTest, TimeLimitEndsARequestThatRunsOver) {
  HttpClient client(trusted());
  auto slow = client.get_text(url("/slow"));
  auto quick = client.get_text(url("/hello"));
  slow->set_timeout_seconds(0.2);
  quick->set_timeout_seconds(60);
  ASSERT_TRUE(pump_until_done(client, *slow));
  ASSERT_TRUE(pump_until_done(client, *quick));
  EXPECT_TRUE(slow->transport_failed());
  EXPECT_NE(slow->error().find("Timeout"), std::string::npos) << slow->error();
  EXPECT_FALSE(quick->failed()) << quick->error();
}

enum class Kind { Text, Picture, File, FileOnNetworkThread };

struct Breach {
  const char* what;
  Kind kind;
  const char* path;
  platform::net::RequestBounds bounds;
  const char* reason;
  std::uint64_t most_taken;  // bytes the request may have taken before it ended
};

// Every bound ends its request as a transport failure with its reason, which is what every route
// takes as its connection failure; a body over its bound is never taken whole.
TEST_F(HttpsTest, EachBoundEndsTheRequestThatBreachesIt) {
  constexpr std::uint64_t kMiB = 1 << 20;
  const Breach breaches[] = {
      {"an announced body over the bound", Kind::Text, "/blob", {.max_body_bytes = kMiB}, "larger than 1048576", 0},
      {"an unannounced body over the bound", Kind::Text, "/huge", {.max_body_bytes = kMiB}, "answer larger than 1048576 bytes", kMiB},
      {"a picture over its bound", Kind::Picture, "/blob", {.max_body_bytes = kMiB}, "larger than 1048576", 0},
      {"silence after the headers", Kind::Text, "/silent", {.stall_seconds = 0.3}, "no data for 0.3 s", 10},
      {"a download's silence", Kind::File, "/silent", {.stall_seconds = 0.3}, "no data for 0.3 s", 10},
      {"a download's silence on the network thread", Kind::FileOnNetworkThread, "/silent", {.stall_seconds = 0.3}, "no data for 0.3 s", 10},
      {"a trickle that never stops", Kind::Text, "/slow", {.stall_seconds = 5, .total_seconds = 0.5}, "Timeout was reached", kMiB},
  };
  test_support::TempFolder target;
  for (const auto& breach : breaches) {
    SCOPED_TRACE(breach.what);
    platform::net::HttpOptions options = trusted();
    options.text = options.picture = options.file = breach.bounds;
    HttpClient client(options);
    const platform::net::DownloadOptions where{.resume = {}, .room_margin = -1,
                                               .on_network_thread = breach.kind == Kind::FileOnNetworkThread};
    auto request = breach.kind == Kind::Text      ? client.get_text(url(breach.path))
                   : breach.kind == Kind::Picture ? client.get_picture(url(breach.path))
                                                  : client.download_to_file(url(breach.path), target.file("book.zip"), where);
    ASSERT_TRUE(pump_until_done(client, *request));
    EXPECT_TRUE(request->transport_failed());
    EXPECT_NE(request->error().find(breach.reason), std::string::npos) << request->error();
    EXPECT_LE(request->bytes_received(), breach.most_taken);
    EXPECT_LE(request->text().size(), breach.most_taken);
  }
}

}  // namespace
}  // namespace net_test
