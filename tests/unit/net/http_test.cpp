// The client against a real TLS server on loopback: outcomes, bodies, files and pictures.
#include "unit/net/http_fixture.h"
#include "support/folder/temp_folder.h"

#include <sys/mount.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace net_test {
namespace {

using platform::net::HttpClient;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// A download pumped by the frame loop, or one on the network thread.
platform::net::DownloadOptions where(bool on_network_thread) {
  return {.resume = {}, .room_margin = -1, .on_network_thread = on_network_thread};
}

TEST_F(HttpsTest, TextOverTlsWithTheTestCa) {
  HttpClient client(trusted());
  auto request = client.get_text(url("/hello"));
  ASSERT_TRUE(pump_until_done(client, *request));
  EXPECT_FALSE(request->failed()) << request->error();
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "hello world");
  EXPECT_EQ(request->bytes_received(), 11u);
  EXPECT_EQ(request->total_bytes(), 11);
  EXPECT_EQ(request->progress(), 1.0f);
  EXPECT_TRUE(request->error().empty());
  EXPECT_FALSE(client.busy());
}

TEST_F(HttpsTest, SystemStoreDoesNotTrustTheTestCertificate) {
  HttpClient client;
  auto request = client.get_text(url("/hello"));
  ASSERT_TRUE(pump_until_done(client, *request));
  EXPECT_TRUE(request->transport_failed());
  EXPECT_EQ(request->status(), 0);
  EXPECT_FALSE(request->error().empty());
  EXPECT_TRUE(request->text().empty());
}

struct Outcome {
  std::string address;
  bool transport_failed;
  long status;
  std::string text;
};

TEST_F(HttpsTest, TransportFailureAndHttpStatusAreKeptApart) {
  const std::string port = std::to_string(server_->port());
  const Outcome outcomes[] = {
      {"HTTPS://localhost:" + port + "/hello", false, 200, "hello world"},
      {url("/redirect"), false, 200, "hello world"},
      {url("/missing"), false, 404, "not here"},
      {url("/reset"), true, 200, ""},
      {url("/to-file"), true, 302, ""},
      {url("/to-plain"), true, 302, ""},
      {"https://127.0.0.1:" + std::to_string(closed_port()) + "/hello", true, 0, ""},
  };
  HttpClient client(trusted());
  for (const auto& expected : outcomes) {
    SCOPED_TRACE(expected.address);
    auto request = client.get_text(expected.address);
    ASSERT_TRUE(pump_until_done(client, *request));
    EXPECT_EQ(request->transport_failed(), expected.transport_failed) << request->error();
    EXPECT_EQ(request->status(), expected.status);
    EXPECT_EQ(request->error_status(), expected.status >= 400);
    EXPECT_EQ(request->failed(), expected.transport_failed || expected.status >= 400);
    EXPECT_EQ(request->error().empty(), !request->failed());
    if (!expected.transport_failed) {
      EXPECT_EQ(request->text(), expected.text);
      if (expected.status == 404) {
        EXPECT_EQ(request->error(), "HTTP 404");
      }
    }
  }
}

// Every pump out of time takes one 64 KiB piece, so progress is seen between 0 and 1 however
// fast or slow the machine runs.
TEST_F(HttpsTest, DownloadStreamsIntoTheFileWithRisingProgress) {
  test_support::TempFolder target;
  const auto path = target.file("book.zip");
  HttpClient client({.ca_file = ca_file(), .pump_budget_ms = 0, .receive_buffer_bytes = 64 * 1024});
  auto request = client.download_to_file(url("/paced"), path);
  std::vector<float> seen;
  for (int frame = 0; frame < 20000 && !request->done(); ++frame) {
    client.wait(1);
    seen.push_back(request->progress());
  }
  ASSERT_TRUE(request->done());
  EXPECT_FALSE(request->failed()) << request->error();
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }), 0);
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(request->total_bytes(), static_cast<std::int64_t>(kBlobSize));
  EXPECT_EQ(request->bytes_received(), kBlobSize);
  EXPECT_TRUE(request->text().empty());
  EXPECT_TRUE(request->bytes().empty());
  EXPECT_EQ(std::filesystem::file_size(path), kBlobSize);
  EXPECT_TRUE(read_file(path) == blob_content());
}

// On the network thread the body reaches the file while nobody pumps; the end is seen in the
// pump after it, whole and unchanged.
TEST_F(HttpsTest, DownloadOnTheNetworkThreadArrivesWithoutPumps) {
  test_support::TempFolder target;
  const auto path = target.file("video.mp4");
  HttpClient client({.ca_file = ca_file(), .pump_budget_ms = 0, .receive_buffer_bytes = 64 * 1024});
  auto request = client.download_to_file(url("/blob"), path, where(true));
  for (int i = 0; i < 60000 && request->bytes_received() < kBlobSize; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(request->bytes_received(), kBlobSize);
  EXPECT_FALSE(request->done());
  EXPECT_EQ(request->total_bytes(), static_cast<std::int64_t>(kBlobSize));
  EXPECT_EQ(request->status(), 200);
  ASSERT_TRUE(pump_until_done(client, *request));
  EXPECT_FALSE(request->failed()) << request->error();
  EXPECT_EQ(request->progress(), 1.0f);
  EXPECT_FALSE(client.busy());
  EXPECT_TRUE(read_file(path) == blob_content());
}

// With no budget every pump takes one piece per transfer and pauses the rest until the next pump.
TEST_F(HttpsTest, PausingAtTheEndOfTheBudgetLosesNothing) {
  test_support::TempFolder target;
  const auto path = target.file("book.zip");
  HttpClient client({.ca_file = ca_file(), .pump_budget_ms = 0, .receive_buffer_bytes = 16 * 1024});
  auto in_memory = client.get_bytes(url("/blob"));
  auto in_file = client.download_to_file(url("/blob"), path);
  ASSERT_TRUE(pump_until_done(client, *in_memory, 100000));
  ASSERT_TRUE(pump_until_done(client, *in_file, 100000));
  ASSERT_FALSE(in_memory->failed()) << in_memory->error();
  ASSERT_FALSE(in_file->failed()) << in_file->error();
  const auto content = blob_content();
  EXPECT_EQ(in_memory->bytes_received(), kBlobSize);
  EXPECT_TRUE(in_memory->bytes() == std::vector<std::uint8_t>(content.begin(), content.end()));
  EXPECT_EQ(in_file->bytes_received(), kBlobSize);
  EXPECT_TRUE(read_file(path) == content);
}

TEST_F(HttpsTest, ErrorAnswerLeavesAnExistingFileAlone) {
  test_support::TempFolder target;
  const auto path = target.file("book.zip");
  std::ofstream(path) << "previous";
  HttpClient client(trusted());
  for (const bool apart : {false, true}) {
    for (const std::string address : {"/missing", "/gone"}) {
      SCOPED_TRACE(address + (apart ? " on the network thread" : ""));
      auto request = client.download_to_file(url(address), path, where(apart));
      ASSERT_TRUE(pump_until_done(client, *request));
      EXPECT_TRUE(request->error_status());
      EXPECT_FALSE(request->transport_failed());
      EXPECT_EQ(read_file(path), "previous");
    }
  }
}

TEST_F(HttpsTest, FileThatCannotBeWrittenFailsWithItsReason) {
  const struct {
    std::string path;
    std::string reason;
    bool no_space;
  } cases[] = {
      {"/dev/full", "No space left on device", true},
      {"/nonexistent-folder/book.zip", "No such file or directory", false},
  };
  HttpClient client(trusted());
  for (const bool apart : {false, true}) {
    for (const auto& [path, reason, no_space] : cases) {
      SCOPED_TRACE(path + (apart ? " on the network thread" : ""));
      auto request = client.download_to_file(url("/blob"), path, where(apart));
      ASSERT_TRUE(pump_until_done(client, *request));
      EXPECT_TRUE(request->transport_failed());
      EXPECT_NE(request->error().find(reason), std::string::npos) << request->error();
      EXPECT_EQ(request->no_space(), no_space);
    }
  }
}

// A download asked to check the room fails as lack of space before it writes anything when
// its length and the margin do not fit: the length its answer announces or, when it announces
// none, the one a HEAD request finds. Without the check, or without any length, the disk fills
// instead.
TEST_F(HttpsTest, DownloadThatDoesNotFitFailsBeforeWriting) {
  test_support::TempFolder target;
  const std::string disk = target.file("disco");
  std::filesystem::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=2m") != 0) GTEST_SKIP() << "no permission to mount a small disk";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  const std::string path = disk + "/book.zip";
  HttpClient client(trusted());
  struct Case {
    std::string address;
    double margin;
    bool file_left;
    std::string refusal;  // what the refusal names as the length's source
  } cases[] = {{"/blob", 0.05, false, "bytes announced"},
               {"/blob", -1, true, ""},
               {"/chunked", 0.05, false, "bytes by the length probe"},
               {"/chunked-unmeasured", 0.05, true, ""}};
  for (const bool apart : {false, true}) {
    for (const auto& [address, margin, file_left, refusal] : cases) {
      SCOPED_TRACE(address + " " + std::to_string(margin) + (apart ? " on the network thread" : ""));
      std::filesystem::remove(path);
      auto request = client.download_to_file(url(address), path,
                                             {.resume = {}, .room_margin = margin, .on_network_thread = apart});
      ASSERT_TRUE(pump_until_done(client, *request));
      EXPECT_TRUE(request->transport_failed());
      EXPECT_TRUE(request->no_space()) << request->error();
      EXPECT_EQ(request->error().find("not enough room") != std::string::npos, !file_left) << request->error();
      if (!file_left) {
        EXPECT_NE(request->error().find(refusal), std::string::npos) << request->error();
      }
      EXPECT_EQ(std::filesystem::exists(path), file_left);
    }
  }
}

// A body without a length that fits comes whole once the HEAD has measured it, pumped or on the
// network thread; a HEAD is asked only for an answer without a length, and only when the room
// is checked.
TEST_F(HttpsTest, DownloadWithoutALengthIsMeasuredByAHead) {
  test_support::TempFolder target;
  HttpClient client(trusted());
  struct Case {
    std::string address;
    double margin;
    int heads;
  } cases[] = {{"/chunked", 0.05, 1}, {"/chunked-unmeasured", 0.05, 1}, {"/chunked", -1, 0}, {"/blob", 0.05, 0}};
  for (const bool apart : {false, true}) {
    for (const auto& [address, margin, heads] : cases) {
      SCOPED_TRACE(address + " " + std::to_string(margin) + (apart ? " on the network thread" : ""));
      const std::string path = target.file("book.zip");
      const int before = head_requests();
      auto request = client.download_to_file(url(address), path,
                                             {.resume = {}, .room_margin = margin, .on_network_thread = apart});
      ASSERT_TRUE(pump_until_done(client, *request));
      EXPECT_FALSE(request->failed()) << request->error();
      EXPECT_EQ(request->total_bytes(), static_cast<std::int64_t>(kBlobSize));
      EXPECT_TRUE(read_file(path) == blob_content());
      EXPECT_EQ(head_requests() - before, heads);
    }
  }
}

TEST_F(HttpsTest, PictureIsDecodedAndOtherBytesAreNot) {
  HttpClient client(trusted());
  auto picture = client.get_picture(url("/picture.png"));
  auto not_picture = client.get_picture(url("/hello"));
  ASSERT_TRUE(pump_until_done(client, *picture));
  ASSERT_TRUE(pump_until_done(client, *not_picture));
  ASSERT_FALSE(picture->failed()) << picture->error();
  EXPECT_EQ(picture->picture().width, 2);
  EXPECT_EQ(picture->picture().height, 1);
  EXPECT_EQ(picture->picture().rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
  EXPECT_TRUE(not_picture->transport_failed());
  EXPECT_TRUE(not_picture->picture().empty());
}

TEST_F(HttpsTest, RequestsRunSideBySide) {
  HttpClient client(trusted());
  auto blob = client.get_bytes(url("/blob"));
  auto hello = client.get_text(url("/hello"));
  auto missing = client.get_text(url("/missing"));
  ASSERT_TRUE(pump_until_done(client, *blob));
  ASSERT_TRUE(pump_until_done(client, *hello));
  ASSERT_TRUE(pump_until_done(client, *missing));
  const auto content = blob_content();
  EXPECT_TRUE(blob->bytes() == std::vector<std::uint8_t>(content.begin(), content.end()));
  EXPECT_EQ(hello->text(), "hello world");
  EXPECT_EQ(missing->status(), 404);
}

// A sink that takes up to `room` bytes, then says it is full until the room grows; it notes
// every refusal and any bytes handed over while it was full.
class HoldingSink : public platform::net::BodySink {
 public:
  std::atomic<std::size_t> room = SIZE_MAX;
  mutable std::atomic<int> refusals = 0;
  std::atomic<std::size_t> taken = 0;
  std::atomic<bool> written_while_full = false;
  // Written by the transfer's thread, read once the request is done.
  std::string body;
  std::thread::id writer;

  bool ready() const override {
    if (taken < room) return true;
    ++refusals;
    return false;
  }
  bool begin_at(std::uint64_t) override { return true; }
  bool write(const char* data, std::size_t size) override {
    if (taken >= room) written_while_full = true;
    body.append(data, size);
    writer = std::this_thread::get_id();
    taken += size;
    return true;
  }
  std::string error() const override { return {}; }
};

// Sleeps a millisecond at a time, pumping or not, until the condition holds; false if it never does.
template <typename Condition>
bool wait_for(Condition condition, HttpClient* pumped = nullptr) {
  for (int i = 0; i < 60000; ++i) {
    if (condition()) return true;
    if (pumped) pumped->pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

platform::net::HttpOptions small_pieces(const std::string& ca) {
  return {.ca_file = ca, .pump_budget_ms = 0, .receive_buffer_bytes = 64 * 1024};
}

// On the network thread the sink is fed from that thread while nobody pumps; the end is seen in
// the pump after it.
TEST_F(HttpsTest, SinkOnTheNetworkThreadIsFedWithoutPumps) {
  HttpClient client(small_pieces(ca_file()));
  auto sink = std::make_shared<HoldingSink>();
  auto request = client.download_to_sink(url("/blob"), sink, where(true), folder_->path());
  ASSERT_TRUE(wait_for([&] { return sink->taken == kBlobSize; }));
  EXPECT_FALSE(request->done());
  EXPECT_EQ(request->bytes_received(), kBlobSize);
  ASSERT_TRUE(pump_until_done(client, *request));
  EXPECT_FALSE(request->failed()) << request->error();
  EXPECT_NE(sink->writer, std::this_thread::get_id());
  EXPECT_TRUE(sink->body == blob_content());
}

// A full sink holds the body back, pumped or on the network thread: nothing more reaches it
// while it is full, and once it has room again the rest arrives whole.
TEST_F(HttpsTest, FullSinkHoldsTheTransferBackUntilItHasRoom) {
  for (const bool apart : {false, true}) {
    SCOPED_TRACE(apart ? "network thread" : "pumped");
    HttpClient client(small_pieces(ca_file()));
    auto sink = std::make_shared<HoldingSink>();
    sink->room = 1 << 20;
    auto request = client.download_to_sink(url("/blob"), sink, where(apart), folder_->path());
    // Asked again and again while full: the transfer is waiting on the sink, not done.
    ASSERT_TRUE(wait_for([&] { return sink->refusals >= 5; }, &client));
    EXPECT_FALSE(request->done());
    EXPECT_LT(sink->taken, kBlobSize);
    EXPECT_EQ(request->bytes_received(), sink->taken);
    sink->room = SIZE_MAX;
    ASSERT_TRUE(pump_until_done(client, *request, 60000));
    EXPECT_FALSE(request->failed()) << request->error();
    EXPECT_FALSE(sink->written_while_full);
    EXPECT_TRUE(sink->body == blob_content());
  }
}

// A transfer held back by its sink still ends at once when cancelled or dropped, and lets go of
// the sink.
TEST_F(HttpsTest, HeldTransferEndsWhenCancelledOrDropped) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped" : "cancelled");
    HttpClient client(small_pieces(ca_file()));
    auto sink = std::make_shared<HoldingSink>();
    sink->room = 0;
    auto request = client.download_to_sink(url("/blob"), sink, where(true), folder_->path());
    ASSERT_TRUE(wait_for([&] { return sink->refusals >= 2; }));
    if (drop) {
      request.reset();
    } else {
      request->cancel();
      EXPECT_TRUE(request->done());
      EXPECT_TRUE(request->transport_failed());
      EXPECT_EQ(request->error(), "cancelled");
    }
    EXPECT_FALSE(client.busy());
    EXPECT_EQ(sink->taken, 0u);
    EXPECT_EQ(sink.use_count(), drop ? 1 : 2);
  }
}

// The HEADs of /chunked-held-head stay unanswered while this lives.
struct HeldHeads {
  HeldHeads() { hold_heads(true); }
  ~HeldHeads() { hold_heads(false); }
};

// A download whose length probe is still out can be cancelled or dropped, pumped or on the
// network thread: body and probe both leave curl's hands (the sanitizer run sees a probe that
// outlives them), nothing is written, and the client goes on serving requests.
TEST_F(HttpsTest, DownloadEndsWhileItsLengthProbeIsOut) {
  test_support::TempFolder target;
  const std::string path = target.file("book.zip");
  const HeldHeads held;
  for (const bool apart : {false, true}) {
    for (const bool drop : {false, true}) {
      SCOPED_TRACE(std::string(drop ? "dropped" : "cancelled") + (apart ? " on the network thread" : ""));
      HttpClient client(trusted());
      const int before = head_requests();
      auto request = client.download_to_file(url("/chunked-held-head"), path,
                                             {.resume = {}, .room_margin = 0.05, .on_network_thread = apart});
      ASSERT_TRUE(wait_for([&] { return head_requests() > before; }, &client));
      client.pump();
      if (drop) {
        request.reset();
      } else {
        request->cancel();
        EXPECT_TRUE(request->transport_failed());
        EXPECT_EQ(request->error(), "cancelled");
      }
      EXPECT_FALSE(client.busy());
      EXPECT_FALSE(std::filesystem::exists(path));
      auto hello = client.get_text(url("/hello"));
      ASSERT_TRUE(pump_until_done(client, *hello));
      EXPECT_EQ(hello->text(), "hello world");
    }
  }
}

// A HEAD that gets no answer is given up well within the stall bound, and the body it held back
// comes whole, its room unchecked, instead of waiting for ever or stalling out.
TEST_F(HttpsTest, UnansweredLengthProbeLetsTheBodyGoOn) {
  test_support::TempFolder target;
  const std::string path = target.file("book.zip");
  const HeldHeads held;
  platform::net::HttpOptions options = trusted();
  options.file.stall_seconds = 4;
  for (const bool apart : {false, true}) {
    SCOPED_TRACE(apart ? "on the network thread" : "pumped");
    HttpClient client(options);
    const int before = head_requests();
    auto request = client.download_to_file(url("/chunked-held-head"), path,
                                           {.resume = {}, .room_margin = 0.05, .on_network_thread = apart});
    ASSERT_TRUE(wait_for([&] { return request->done(); }, &client));
    EXPECT_FALSE(request->failed()) << request->error();
    EXPECT_EQ(head_requests() - before, 1);
    EXPECT_TRUE(read_file(path) == blob_content());
  }
}

// The length a HEAD found for a body that announced none is the one its progress counts
// against: a download held half-way shows its share, not nothing until its end.
TEST_F(HttpsTest, LengthFoundByAHeadMovesTheProgress) {
  for (const bool apart : {false, true}) {
    SCOPED_TRACE(apart ? "network thread" : "pumped");
    HttpClient client(small_pieces(ca_file()));
    auto sink = std::make_shared<HoldingSink>();
    sink->room = 1 << 20;
    auto request = client.download_to_sink(url("/chunked"), sink,
                                           {.resume = {}, .room_margin = 0.05, .on_network_thread = apart},
                                           folder_->path());
    ASSERT_TRUE(wait_for([&] { return sink->refusals >= 2; }, &client));
    EXPECT_EQ(request->total_bytes(), static_cast<std::int64_t>(kBlobSize));
    EXPECT_NEAR(request->progress(), static_cast<double>(sink->taken) / kBlobSize, 1e-3);
    EXPECT_GT(request->progress(), 0.f);
    sink->room = SIZE_MAX;
    ASSERT_TRUE(pump_until_done(client, *request, 60000));
    EXPECT_FALSE(request->failed()) << request->error();
    EXPECT_TRUE(sink->body == blob_content());
  }
}

}  // namespace
}  // namespace net_test
