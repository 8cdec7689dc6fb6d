// A machine where the network library cannot be opened: every request ends at once as a
// transport failure instead of a crash, and the reason names the library. Each test runs in a
// process of its own, so the library named here is the one the process tries.
#include <gtest/gtest.h>

#include "platform/net/curl_library.h"
#include "platform/net/http.h"

namespace net_test {
namespace {

TEST(WithoutNetworkLibrary, RequestsFailAsTransportFailures) {
  platform::net::set_network_library("libestante-no-such-network-library.so");
  if (platform::net::network_library_loaded()) GTEST_SKIP() << platform::net::network_library_error() << "an earlier test of this process opened the library";
  EXPECT_NE(platform::net::network_library_error().find("libestante-no-such-network-library.so"), std::string::npos);

  platform::net::HttpClient client;
  for (auto request : {client.get_text("https://127.0.0.1:9/lista"), client.get_picture("file:///tmp/capa.png")}) {
    EXPECT_TRUE(request->done());
    EXPECT_TRUE(request->transport_failed());
    EXPECT_EQ(request->error(), "cannot create a transfer");
  }
  EXPECT_FALSE(client.busy());
  client.pump();
  client.wait(1);
}

}  // namespace
}  // namespace net_test
