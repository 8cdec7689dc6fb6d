#pragma once
// A TLS loopback server with a test CA, shared by the HTTP client tests, and the frame-loop driver.

#include "platform/net/http.h"
#include "unit/net/test_server.h"
#include "support/folder/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace net_test {

// Size of the /blob and /paced bodies, sent in 64 KiB pieces.
constexpr std::size_t kBlobSize = 3 * 1024 * 1024 + 17;

std::string blob_content();
// /chunked and /chunked-unmeasured: the blob chunked, without a length; a HEAD of /chunked
// announces it. How many HEAD requests they have had.
int head_requests();
// While held, the HEADs of /chunked-held-head are not answered: the server holds them.
void hold_heads(bool held);
const std::string& png_2x1();

// Calls pump() as the frame loop would until the request is done; false if it never ends.
bool pump_until_done(platform::net::HttpClient& client, const platform::net::HttpRequest& request,
                     int max_frames = 20000);

class HttpsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  static std::string url(const std::string& path) { return server_->url(path); }
  static const std::string& ca_file() { return certificates_.ca_file; }
  platform::net::HttpOptions trusted() const { return {.ca_file = ca_file()}; }

  static std::unique_ptr<test_support::TempFolder> folder_;
  static TestCertificates certificates_;
  static std::unique_ptr<TestServer> server_;
};

}  // namespace net_test
