// Addresses: what reaches the log, what reaches curl, and file:// reads.
#include "platform/host/log.h"
#include "platform/io/picture_codec.h"
#include "platform/net/http.h"
#include "unit/net/http_fixture.h"
#include "support/folder/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>

namespace net_test {
namespace {

using platform::net::curl_address;
using platform::net::HttpClient;
using platform::net::redact_url;

TEST(RedactUrl, KeepsSchemeHostAndPathOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://escola.example:175/zelvoorlannew/ws/executa.aspx?comando=login&usuario=ana&senha=segredo",
       "https://escola.example:175/zelvoorlannew/ws/executa.aspx"},
      {"https://ana:segredo@escola.example/capa3.jpg", "https://escola.example/capa3.jpg"},
      {"http://videos.example/a/b.mp4#t=10", "http://videos.example/a/b.mp4"},
      {"https://escola.example?senha=x", "https://escola.example"},
      {"HTTPS://escola.example/", "HTTPS://escola.example/"},
      {"file:///sdcard/modulo3/licao 1.mp3", "file:///sdcard/modulo3/licao 1.mp3"},
      {"escola.example/ws?senha=x", "escola.example/ws"},
      {"", ""},
  };
  for (const auto& [url, redacted] : cases) EXPECT_EQ(redact_url(url), redacted) << url;
}

TEST(CurlAddress, EscapesWhatCurlRejects) {
  const std::pair<std::string, std::string> cases[] = {
      {"File:///tmp/minha pasta/a#1?.txt", "File:///tmp/minha%20pasta/a%231%3F.txt"},
      {"https://h/p?q=1&r=2#top", "https://h/p?q=1&r=2#top"},
      {"https://h/a b", "https://h/a%20b"},
      {"file:///tmp/lição.mp3", "file:///tmp/lição.mp3"},
  };
  for (const auto& [url, address] : cases) EXPECT_EQ(curl_address(url), address) << url;
}

TEST(FileAddress, ReadsLocalFilesInAnySchemeCase) {
  test_support::TempFolder folder;
  const auto path = folder.file("minha lição #1.txt");
  std::ofstream(path) << "conteúdo";
  HttpClient client;
  for (const std::string scheme : {"file://", "File://", "FILE://"}) {
    auto request = client.get_text(scheme + path);
    ASSERT_TRUE(pump_until_done(client, *request));
    EXPECT_FALSE(request->failed()) << scheme << " " << request->error();
    EXPECT_EQ(request->text(), "conteúdo");
    EXPECT_EQ(request->progress(), 1.0f);
  }
  auto missing = client.get_text("file://" + folder.file("absent.txt"));
  ASSERT_TRUE(pump_until_done(client, *missing));
  EXPECT_TRUE(missing->transport_failed());
  EXPECT_EQ(missing->status(), 0);
  EXPECT_FALSE(missing->error().empty());
}

// libcurl cannot pause a file:// read (asked to, it fails the read): on a machine too slow for
// the frame budget every pump is out of time, and local files must still arrive whole.
TEST(FileAddress, ArriveWholeWhenEveryPumpIsOutOfTime) {
  test_support::TempFolder folder;
  platform::Picture noise{160, 120, std::vector<std::uint8_t>(160 * 120 * 4)};
  std::minstd_rand random(7);
  for (auto& channel : noise.rgba) channel = static_cast<std::uint8_t>(random() >> 8);
  const auto png = platform::encode_png(noise);
  const auto cover = folder.file("capa7.jpg");
  std::ofstream(cover, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const auto text_file = folder.file("catalogo.json");
  std::string text;
  for (int i = 0; text.size() < 200 * 1024; ++i) text += "{\"id\": " + std::to_string(i) + "},\n";
  std::ofstream(text_file, std::ios::binary) << text;
  const std::size_t piece = 16 * 1024;
  ASSERT_GT(png.size(), 2 * piece);  // each read spans several pieces

  HttpClient client({.ca_file = "", .pump_budget_ms = 0, .receive_buffer_bytes = piece});
  auto picture = client.get_picture("File://" + cover);
  auto page = client.get_text("File://" + text_file);
  auto bytes = client.get_bytes("file://" + cover);
  auto copy = client.download_to_file("FILE://" + text_file, folder.file("copia.json"));
  for (const auto* request : {picture.get(), page.get(), bytes.get(), copy.get()}) {
    ASSERT_TRUE(pump_until_done(client, *request));
    EXPECT_FALSE(request->failed()) << request->error();
  }
  EXPECT_EQ(picture->picture().rgba, noise.rgba);
  EXPECT_EQ(page->text(), text);
  EXPECT_EQ(bytes->bytes(), png);
  std::stringstream copied;
  copied << std::ifstream(folder.file("copia.json"), std::ios::binary).rdbuf();
  EXPECT_EQ(copied.str(), text);
}

TEST(HttpLog, FailedLoginIsLoggedWithoutItsQuery) {
  std::vector<std::string> lines;
  const int observer = platform::log::add_observer(
      [&](platform::log::Level level, std::string_view line) {
        if (level == platform::log::Level::Error) lines.emplace_back(line);
      });
  HttpClient client;
  const std::string address = "https://127.0.0.1:" + std::to_string(closed_port()) + "/ws/executa.aspx";
  auto request = client.get_text(address + "?comando=login&usuario=ana&senha=segredo");
  ASSERT_TRUE(pump_until_done(client, *request));
  platform::log::remove_observer(observer);
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("segredo"), std::string::npos) << line;
    EXPECT_NE(line.find(address), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace net_test
