// Downloads 200 MB from a loopback server into a file with the HTTP client and with the curl
// command line in the same run, over plain HTTP and over TLS, and prints the times and ratios;
// then once more pumping at 60 frames a second, and the longest single pump() seen.
#include "platform/net/http.h"
#include "unit/net/test_server.h"
#include "support/folder/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kSize = 200u * 1024 * 1024;
constexpr std::size_t kPiece = 4u * 1024 * 1024;
constexpr int kRounds = 5;

void serve_body(net_test::TestServer& server, const std::string& body) {
  server.routes().Get("/big", [&body](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/octet-stream",
                             [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(body.data() + offset, std::min(length, kPiece));
                             });
  });
  server.start();
}

double milliseconds_of(const std::function<bool()>& run) {
  const auto started = Clock::now();
  if (!run()) {
    std::fprintf(stderr, "download failed\n");
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// The longest single pump() of all client downloads: how long the frame could be held.
double longest_pump_ms = 0;

// Pumps in a tight loop, or once per 60 Hz frame when frame_paced, as the frame loop does.
bool client_download(const std::string& url, const std::string& ca_file, const std::string& path,
                     bool frame_paced = false) {
  platform::net::HttpClient client({.ca_file = ca_file});
  auto request = client.download_to_file(url, path);
  while (!request->done()) {
    const auto started = Clock::now();
    client.pump();
    const auto pumped = Clock::now() - started;
    longest_pump_ms = std::max(longest_pump_ms, std::chrono::duration<double, std::milli>(pumped).count());
    if (frame_paced) std::this_thread::sleep_until(started + std::chrono::microseconds(16667));
  }
  return !request->failed() && std::filesystem::file_size(path) == kSize;
}

bool curl_download(const std::string& url, const std::string& ca_file, const std::string& path) {
  std::string command = "curl -s -o " + path;
  if (!ca_file.empty()) command += " --cacert " + ca_file;
  return std::system((command + " " + url).c_str()) == 0 && std::filesystem::file_size(path) == kSize;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Alternates the two downloaders so both meet the same machine state.
void compare(const std::string& name, const std::string& url, const std::string& ca_file, const test_support::TempFolder& folder) {
  const auto path = folder.file("download.bin");
  std::vector<double> ours, theirs;
  for (int round = 0; round < kRounds; ++round) {
    ours.push_back(milliseconds_of([&] { return client_download(url, ca_file, path); }));
    std::filesystem::remove(path);
    theirs.push_back(milliseconds_of([&] { return curl_download(url, ca_file, path); }));
    std::filesystem::remove(path);
  }
  const double ours_ms = median(ours);
  const double curl_ms = median(theirs);
  const std::string curl_name = name == "http" ? "curl_download_200mb_ms" : "curl_" + name + "_download_200mb_ms";
  std::printf("%s_download_200mb_ms: %.1f ms\n", name.c_str(), ours_ms);
  std::printf("%s: %.1f ms\n", curl_name.c_str(), curl_ms);
  std::printf("%s_download_ratio: %.3f\n", name.c_str(), ours_ms / curl_ms);
  std::fflush(stdout);
}

}  // namespace

int main() {
  const std::string body(kSize, 'e');
  test_support::TempFolder folder;

  net_test::TestServer plain;
  serve_body(plain, body);
  compare("http", plain.url("/big"), "", folder);

  const auto path = folder.file("download.bin");
  const double framed_ms = milliseconds_of([&] { return client_download(plain.url("/big"), "", path, true); });
  std::filesystem::remove(path);
  std::printf("http_download_frame_paced_200mb_ms: %.1f ms\n", framed_ms);
  std::printf("http_pump_longest_ms: %.2f ms\n", longest_pump_ms);

  const auto certificates = net_test::make_test_certificates(folder.path());
  net_test::TestServer tls(certificates);
  serve_body(tls, body);
  compare("https", tls.url("/big"), certificates.ca_file, folder);
  return 0;
}
