// Ending requests early: cancel, dropped handles, a closed client, a time limit.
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

}  // namespace
}  // namespace net_test
