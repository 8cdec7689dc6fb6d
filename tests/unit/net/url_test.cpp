// Addresses: what reaches the log, what reaches curl, and file:// reads.
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "unit/net/http_fixture.h"

#include <fstream>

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
  TempDir folder;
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
