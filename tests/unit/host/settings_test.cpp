#include "platform/host/settings.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/host/device_path.h"
#include "unit/host/temp_folder.h"

using platform::AudioOutput;
using platform::ServerAddress;
using platform::Settings;
using estante::testing::TempFolder;

namespace {

std::string write_config(const TempFolder& temp, const std::string& text) {
  const std::string path = temp / "estante.conf";
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(Settings, DefaultsAreTheDemosAndValid) {
  Settings s;
  EXPECT_EQ("127.0.0.1:8443", s.production_server.authority());
  EXPECT_EQ("127.0.0.1:8080", s.video_server.authority());
  EXPECT_EQ("https://127.0.0.1:8443/probe", s.probe_address);
  EXPECT_EQ("https://www.orlan.com.br/recuperar-senha", s.recovery_site);
  EXPECT_EQ("https://plataforma.orlan.com.br", s.platform_site);
  EXPECT_EQ("/", s.device_root);
  EXPECT_FALSE(s.android());
  EXPECT_EQ(AudioOutput::Kind::Device, s.audio_output.kind);
  EXPECT_EQ(std::string(ESTANTE_SOURCE_DIR) + "/assets/packaged", s.asset_folder);
  EXPECT_EQ("Android OS 9 / API-28 (PKQ1.180904.001)", s.device_description);
  // The demo key passes the check a configured key must pass.
  EXPECT_FALSE(Settings().apply("select_key", s.select_key));
}

TEST(Settings, ServerAddressesTakeAnOptionalPortWithTheirOwnDefault) {
  struct Case {
    const char* key;
    const char* text;
    ServerAddress expected;
  };
  const Case cases[] = {
      {"production_server", "escola.example", {"escola.example", 175}},
      {"production_server", "127.0.0.1:8443", {"127.0.0.1", 8443}},
      {"production_server", "[::1]:9000", {"::1", 9000}},
      {"production_server", "[::1]", {"::1", 175}},
      {"video_server", "videos.example", {"videos.example", 80}},
      {"video_server", "videos.example:8080", {"videos.example", 8080}},
  };
  for (const Case& c : cases) {
    Settings s;
    ASSERT_FALSE(s.apply(c.key, c.text)) << c.text;
    const ServerAddress& got = std::string(c.key) == "video_server" ? s.video_server : s.production_server;
    EXPECT_EQ(c.expected, got) << c.text;
  }
  Settings v6;
  ASSERT_FALSE(v6.apply("production_server", "[::1]:9000"));
  EXPECT_EQ("[::1]:9000", v6.production_server.authority());
}

TEST(Settings, BadValuesAreRefusedAndChangeNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"production_server", ""},
      {"production_server", "host:"},
      {"production_server", "host:0"},
      {"production_server", "host:65536"},
      {"production_server", "host:80x"},
      {"production_server", "evil.example/path?x="},
      {"production_server", "user@host"},
      {"production_server", "::1"},
      {"video_server", "[::1"},
      {"probe_address", "http://plain.example/"},
      {"probe_address", "https://"},
      {"select_key", "short"},
      {"select_key", "estanteDemoSelectKey0123456789ABCDEFGHIJKLMNOPQRS!"},
      {"device_root", "relative/folder"},
      {"platform", "ios"},
      {"application_id", "../../etc"},
      {"audio_output", "pcm:"},
      {"audio_output", "speakers"},
      {"data_folder", ""},
      {"video_stall_seconds", "0"},
      {"video_stall_seconds", "30s"},
  };
  for (auto [key, value] : cases) {
    Settings s;
    const std::string before = s.describe_safe();
    EXPECT_TRUE(s.apply(key, value)) << key << " = " << value;
    EXPECT_EQ(before, s.describe_safe()) << key << " = " << value;
  }
}

TEST(Settings, ConfigFileSetsValuesSkipsCommentsAndFlagsOverride) {
  TempFolder temp;
  const std::string path = write_config(temp,
                                        "# estante, sala 3\n"
                                        "\n"
                                        "production_server = escola.example\n"
                                        "  video_server=videos.example:8081  \n"
                                        "probe_address = HTTPS://probe.example/#top\n"
                                        "platform = android\n"
                                        "audio_output = pcm:/tmp/out.wav\n"
                                        "device_root = /tmp/device\n"
                                        "ca_file =\n");
  Settings s;
  ASSERT_EQ(std::nullopt, s.read_config(path));
  EXPECT_EQ((ServerAddress{"escola.example", 175}), s.production_server);
  EXPECT_EQ((ServerAddress{"videos.example", 8081}), s.video_server);
  EXPECT_EQ("HTTPS://probe.example/#top", s.probe_address);
  EXPECT_TRUE(s.android());
  EXPECT_EQ(AudioOutput::Kind::Pcm, s.audio_output.kind);
  EXPECT_EQ("/tmp/out.wav", s.audio_output.pcm_file);
  EXPECT_EQ("", s.ca_file);

  ASSERT_FALSE(s.apply("audio-output", "null")) << "flags spell keys with dashes";
  ASSERT_FALSE(s.apply("platform", "desktop"));
  EXPECT_EQ(AudioOutput::Kind::Null, s.audio_output.kind);
  EXPECT_FALSE(s.android());
}

TEST(Settings, ConfigErrorsNameTheFileAndLine) {
  TempFolder temp;
  const std::pair<const char*, const char*> cases[] = {
      {"platform = android\n# note\nvideo_srever = x\n", ":3: unknown setting \"video_srever\""},
      {"production_server = a:b\n", ":1: production_server: "},
      {"\nno equals sign here\n", ":2: expected \"key = value\""},
  };
  for (auto [text, expected] : cases) {
    const std::string path = write_config(temp, text);
    Settings s;
    auto error = s.read_config(path);
    ASSERT_TRUE(error) << text;
    EXPECT_EQ(0u, error->find(path + expected)) << *error;
  }
  Settings s;
  auto missing = s.read_config(temp / "none.conf");
  ASSERT_TRUE(missing);
  EXPECT_NE(std::string::npos, missing->find(temp / "none.conf"));
}

TEST(Settings, DescriptionListsEverySettingButNeverTheSelectKey) {
  Settings s;
  const std::string key = "K1e2y3K4e5y6K7e8y9K0abcdefghijABCDEFGHIJklmnopqrst";
  ASSERT_FALSE(s.apply("select_key", key));
  EXPECT_EQ(key, s.select_key);
  const std::string text = s.describe_safe();
  EXPECT_EQ(std::string::npos, text.find(key));
  EXPECT_EQ(std::string::npos, text.find(platform::kDemoSelectKey));
  EXPECT_NE(std::string::npos, text.find("select_key = (redacted)"));
  EXPECT_NE(std::string::npos, text.find("production_server = 127.0.0.1:8443"));
  EXPECT_NE(std::string::npos, text.find("audio_output = device"));

  // A refused key does not come back in the error either.
  const std::string almost = key.substr(0, 49) + "!";
  auto error = s.apply("select_key", almost);
  ASSERT_TRUE(error);
  EXPECT_EQ(std::string::npos, error->find(almost.substr(0, 20)));
}

TEST(DevicePath, ResolvesBelowTheDeviceRootWithoutClimbingOut) {
  struct Case {
    const char* root;
    const char* absolute;
    const char* expected;
  };
  const Case cases[] = {
      {"/", "/storage/sdcard0", "/storage/sdcard0"},
      {"/", "/storage/emulated/0/", "/storage/emulated/0/"},
      {"/tmp/device", "/storage/sdcard0", "/tmp/device/storage/sdcard0"},
      {"/tmp/device/", "/storage/emulated/0/", "/tmp/device/storage/emulated/0/"},
      {"/tmp/device", "//storage/emulated/0/Android/obb/moduloZelvos", "/tmp/device/storage/emulated/0/Android/obb/moduloZelvos"},
      {"/tmp/device", "/mnt/./sdcard/../extsd", "/tmp/device/mnt/extsd"},
      {"/tmp/device", "/../../etc/passwd", "/tmp/device/etc/passwd"},
      {"/tmp/device", "/", "/tmp/device"},
      {"/tmp/device", "relative/x", "/tmp/device/relative/x"},
  };
  for (const Case& c : cases) {
    Settings s;
    ASSERT_FALSE(s.apply("device_root", c.root));
    EXPECT_EQ(c.expected, platform::device_path(s, c.absolute)) << c.root << " + " << c.absolute;
  }
}
