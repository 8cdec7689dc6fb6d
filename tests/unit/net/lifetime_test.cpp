// Ending requests early: cancel, dropped handles, a closed client, a time limit, the bounds.
#include "unit/net/http_fixture.h"

namespace net_test {
namespace {

using platform::net::HttpClient;

void pump_frames(HttpClient& client, int frames) {
  for (int i = 0; i < frames; ++i) {
    client.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST_F(HttpsTest, CancelEndsTheRequestAsFailed) {
  HttpClient client(trusted());
  auto request = client.get_text(url("/slow"));
  pump_frames(client, 20);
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

TEST_F(HttpsTest, DroppingTheHandleStopsTheTransfer) {
  HttpClient client(trusted());
  auto request = client.get_text(url("/slow"));
  pump_frames(client, 20);
  ASSERT_TRUE(client.busy());
  request.reset();
  EXPECT_FALSE(client.busy());
  pump_frames(client, 5);
}

TEST_F(HttpsTest, ClosingTheClientFinishesLiveRequests) {
  auto client = std::make_unique<HttpClient>(trusted());
  auto slow = client->get_text(url("/slow"));
  auto download = client->download_to_file(url("/slow"), "/dev/null");
  pump_frames(*client, 20);
  client.reset();
  for (const auto& request : {slow, download}) {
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

enum class Kind { Text, Picture, File };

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
      {"a trickle that never stops", Kind::Text, "/slow", {.stall_seconds = 5, .total_seconds = 0.5}, "Timeout was reached", kMiB},
  };
  TempDir target;
  for (const auto& breach : breaches) {
    SCOPED_TRACE(breach.what);
    platform::net::HttpOptions options = trusted();
    options.text = options.picture = options.file = breach.bounds;
    HttpClient client(options);
    auto request = breach.kind == Kind::Text      ? client.get_text(url(breach.path))
                   : breach.kind == Kind::Picture ? client.get_picture(url(breach.path))
                                                  : client.download_to_file(url(breach.path), target.file("book.zip"));
    ASSERT_TRUE(pump_until_done(client, *request));
    EXPECT_TRUE(request->transport_failed());
    EXPECT_NE(request->error().find(breach.reason), std::string::npos) << request->error();
    EXPECT_LE(request->bytes_received(), breach.most_taken);
    EXPECT_LE(request->text().size(), breach.most_taken);
  }
}

}  // namespace
}  // namespace net_test
