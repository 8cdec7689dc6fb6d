// The player's settings: one config file and one flag list for the platform's record and the
// system's own, each key reaching the record that owns it.

#include "app/player_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/folder/temp_folder.h"

namespace {

using test_support::TempFolder;

// Checks the settings in memory, without starting the player: values go in through read_config()
// or apply() and are read back from the host and school records or from describe_safe(). Both ways
// in return an empty optional when they accept a value and the error text when they refuse it, so
// a false result means success. The config file has one fixed name, and each write replaces the
// one before.
std::string write_config(const TempFolder& temp, const std::string& text) {
  const std::string path = temp.file("estante.conf");
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(PlayerSettings, OneConfigFileSetsBothRecordsAndFlagsOverrideIt) {
  TempFolder temp;
  const std::string path = write_config(temp,
                                        "# sala 3\n"
                                        "production_server = escola.example\n"
                                        "platform = android\n"
                                        "video-server = videos.example:8081\n"
                                        "audio_output = pcm:/tmp/out.wav\n"
                                        "video_stall_seconds = 12\n");
  app::PlayerSettings s;
  ASSERT_EQ(std::nullopt, s.read_config(path));
  // The file gives this server no port, so 175 is filled in; the video server names its own, 8081.
  EXPECT_EQ((platform::ServerAddress{"escola.example", 175}), s.school.production_server);
  EXPECT_EQ((platform::ServerAddress{"videos.example", 8081}), s.school.video_server);
  EXPECT_EQ(12, s.school.video_stall_seconds);
  EXPECT_TRUE(s.host.android());
  EXPECT_EQ("/tmp/out.wav", s.host.audio_output.pcm_file);

  ASSERT_FALSE(s.apply("audio-output", "null")) << "flags spell keys with dashes";
  ASSERT_FALSE(s.apply("production_server", "outra.example:9443"));
  EXPECT_EQ(platform::AudioOutput::Kind::Null, s.host.audio_output.kind);
  EXPECT_EQ((platform::ServerAddress{"outra.example", 9443}), s.school.production_server);
}

TEST(PlayerSettings, AKeyNeitherRecordHasOrABadValueIsRefusedByName) {
  TempFolder temp;
  const std::pair<const char*, const char*> files[] = {
      {"platform = android\nselect_key = short\n", ":2: select_key: must be 50 letters and digits"},
      {"video_stall_seconds = 5\n# nota\nvideo_srever = x\n", ":3: unknown setting \"video_srever\""},
      {"production_server = escola.example\ndevice_root = relative\n", ":2: device_root: \"relative\" is not an absolute folder"},
  };
  for (auto [text, expected] : files) {
    const std::string path = write_config(temp, text);
    app::PlayerSettings s;
    auto error = s.read_config(path);
    ASSERT_TRUE(error) << text;
    EXPECT_EQ(path + expected, *error);
  }
  app::PlayerSettings s;
  // Taken before the refused values and compared after them: a refusal must leave no setting half
  // changed.
  const std::string before = s.describe_safe();
  EXPECT_EQ("unknown setting \"video-srever\"", s.apply("video-srever", "x").value_or(""));
  EXPECT_TRUE(s.apply("probe_address", "http://plain.example/"));
  EXPECT_TRUE(s.apply("platform", "ios"));
  EXPECT_EQ(before, s.describe_safe());
}

TEST(PlayerSettings, EveryKeyBelongsToOneRecordAndTheDescriptionHidesTheSelectKey) {
  app::PlayerSettings s;
  // The key has exactly the 50 letters and digits required, 20 and then three runs of 10; any
  // other length would be refused.
  const std::string key = "K1e2y3K4e5y6K7e8y9K0abcdefghijABCDEFGHIJklmnopqrst";
  ASSERT_FALSE(s.apply("select_key", key));
  const std::string text = s.describe_safe();
  EXPECT_EQ(std::string::npos, text.find(key));
  EXPECT_NE(std::string::npos, text.find("select_key = (redacted)"));
  EXPECT_NE(std::string::npos, text.find("media_library = libmpv.so.2"));
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(" = "));
    // The two answers differ only when exactly one record knows the key; both and neither make
    // them equal and fail.
    EXPECT_NE(platform::Settings::knows(name), core::Ajustes::knows(name)) << name << " is in both records or neither";
  }
}

}  // namespace
