/*
 * Checks how settings get their values and how device paths follow from them. A Settings record
 * starts with desktop defaults, apply changes one key at a time, and read_config_file feeds it the
 * pairs of a text file through a callback. Both report trouble by returning an error text, so a
 * false result means success. Changes are seen through describe_safe or the fields, and
 * device_path then places an absolute device path below device_root.
 */
#include "platform/host/settings.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/host/device_path.h"
#include "platform/host/settings_table.h"
#include "support/folder/temp_folder.h"

using platform::AudioOutput;
using platform::Settings;
using test_support::TempFolder;

namespace {

// Each call writes the same file name anew, so a test can run many texts through one folder.
// Binary mode keeps "\r\n" and the byte order mark exactly as given.
std::string write_config(const TempFolder& temp, const std::string& text) {
  const std::string path = temp.file("estante.conf");
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// This is a substring search over the whole description, so the line may stand anywhere in it.
bool shows(const Settings& s, const std::string& line) {
  return s.describe_safe().find(line) != std::string::npos;
}

}  // namespace

TEST(Settings, DefaultsStandInForTheDevice) {
  Settings s;
  EXPECT_EQ("/", s.device_root);
  EXPECT_FALSE(s.android());
  EXPECT_EQ("br.com.orlan.estante", s.application_id);
  EXPECT_EQ(AudioOutput::Kind::Device, s.audio_output.kind);
  // ESTANTE_SOURCE_DIR is a macro holding a string, so the default asset folder lies in the source
  // tree.
  EXPECT_EQ(std::string(ESTANTE_SOURCE_DIR) + "/assets/packaged", s.asset_folder);
  EXPECT_EQ("Android OS 9 / API-28 (PKQ1.180904.001)", s.device_description);
  EXPECT_EQ("libmpv.so.2", s.media_library);
}

TEST(Settings, EachKeyTakesItsFormAndShowsItInTheDescription) {
  const struct {
    const char* key;
    const char* text;
    const char* shown;
  } cases[] = {
      {"data_folder", "/tmp/dados", "data_folder = /tmp/dados"},
      {"ca_file", "/etc/escola/ca.pem", "ca_file = /etc/escola/ca.pem"},
      {"ca_file", "", "ca_file = (system store)"},
      {"device_root", "/tmp/device", "device_root = /tmp/device"},
      {"platform", "android", "platform = android"},
      {"application_id", "br.exemplo.app_2", "application_id = br.exemplo.app_2"},
      {"asset-folder", "/opt/embalados", "asset_folder = /opt/embalados"},
      {"audio_output", "null", "audio_output = null"},
      {"audio-output", "pcm:/tmp/out.wav", "audio_output = pcm:/tmp/out.wav"},
      {"device_description", "Android OS 12 / API-31 (SP1A)", "device_description = Android OS 12 / API-31 (SP1A)"},
      {"media_library", "/opt/mpv/libmpv.so", "media_library = /opt/mpv/libmpv.so"},
  };
  for (const auto& c : cases) {
    // A fresh record for each row, so no row sees what another one set. Keys may be spelled with
    // "-" or "_": "asset-folder" is shown as asset_folder.
    Settings s;
    // apply returns an error or nothing, so false here means the value was taken.
    ASSERT_FALSE(s.apply(c.key, c.text)) << c.key << " = " << c.text;
    EXPECT_TRUE(shows(s, c.shown)) << s.describe_safe();
  }
}

TEST(Settings, BadValuesAndOtherRecordsKeysAreRefusedAndChangeNothing) {
  // An empty value is refused for these folders and the library, while ca_file accepts one and
  // then shows the system store.
  const std::pair<const char*, const char*> cases[] = {
      {"device_root", "relative/folder"},
      {"platform", "ios"},
      {"application_id", "../../etc"},
      {"application_id", "br..app"},
      {"audio_output", "pcm:"},
      {"audio_output", "speakers"},
      {"data_folder", ""},
      {"asset_folder", ""},
      {"media_library", ""},
      // The system's own keys belong to its own record.
      {"production_server", "escola.example"},
      {"select_key", "estanteDemoSelectKey0123456789ABCDEFGHIJKLMNOPQRST"},
      {"video_stall_seconds", "30"},
  };
  for (auto [key, value] : cases) {
    Settings s;
    // Comparing the whole description catches a refused value that still changed some shown
    // setting, not just the one named.
    const std::string before = s.describe_safe();
    EXPECT_TRUE(s.apply(key, value)) << key << " = " << value;
    EXPECT_EQ(before, s.describe_safe()) << key << " = " << value;
  }
  Settings s;
  // The error quotes the key as it was typed, with its "-".
  EXPECT_EQ("unknown setting \"select-key\"", s.apply("select-key", "x").value_or(""));
  EXPECT_FALSE(Settings::knows("production_server"));
  EXPECT_TRUE(Settings::knows("audio-output"));
}

TEST(ConfigFile, LinesReachTheRecordInOrderWithCommentsAndBlanksSkipped) {
  TempFolder temp;
  // The byte order mark must be dropped first: otherwise line one would not begin with "#" and
  // would fail for having no "=". Blanks around keys and values go, and so does "\r", but a "#"
  // after the "=" stays in the value.
  const std::string path = write_config(temp,
                                        "\xEF\xBB\xBF# estante, sala 3\n"
                                        "\n"
                                        "  platform=android  \n"
                                        "device_description = Android OS 9 # a value may hold #\r\n"
                                        "audio-output = pcm:/tmp/out.wav\n"
                                        "\t# indented comment\n"
                                        "ca_file =\n"
                                        "audio_output = null\n");
  Settings s;
  ASSERT_EQ(std::nullopt, platform::read_config_file(path, [&](auto k, auto v) { return s.apply(k, v); }));
  EXPECT_TRUE(s.android());
  EXPECT_EQ("Android OS 9 # a value may hold #", s.device_description);
  EXPECT_EQ(AudioOutput::Kind::Null, s.audio_output.kind) << "a later line wins";
  // "ca_file =" with nothing after the sign is a valid line that sets an empty value.
  EXPECT_EQ("", s.ca_file);
}

TEST(ConfigFile, ErrorsNameTheFileAndLineAndStopThere) {
  TempFolder temp;
  const std::pair<const char*, const char*> cases[] = {
      {"platform = android\n# note\nvideo_srever = x\n", ":3: unknown setting \"video_srever\""},
      {"platform = ios\n", ":1: platform: \"ios\" is not desktop or android"},
      {"\nno equals sign here\n", ":2: expected \"key = value\""},
  };
  for (auto [text, expected] : cases) {
    // The added last line is valid, so device_root would change if reading went on after the
    // error.
    const std::string path = write_config(temp, std::string(text) + "device_root = /tmp/depois\n");
    Settings s;
    auto error = platform::read_config_file(path, [&](auto k, auto v) { return s.apply(k, v); });
    ASSERT_TRUE(error) << text;
    EXPECT_EQ(path + expected, *error);
    EXPECT_EQ("/", s.device_root) << "a line after the bad one was applied";
  }
  // Neither path below has a pair to hand on, so the messages come from the reader itself and not
  // from this callback.
  auto refuse_all = [](std::string_view, std::string_view) { return platform::SettingsError("no"); };
  auto missing = platform::read_config_file(temp.file("none.conf"), refuse_all);
  ASSERT_TRUE(missing);
  EXPECT_EQ("cannot read the config file " + (temp.file("none.conf")), *missing);
  auto folder = platform::read_config_file(temp.path(), refuse_all);
  ASSERT_TRUE(folder);
  EXPECT_NE(std::string::npos, folder->find("is a folder"));
}

TEST(DevicePath, ResolvesBelowTheDeviceRootWithoutClimbingOut) {
  struct Case {
    const char* root;
    const char* absolute;
    const char* expected;
  };
  // "." is dropped and ".." takes back the part before it, so /mnt/./sdcard/../extsd becomes
  // /mnt/extsd. At the top ".." has nothing to take back, which keeps /../../etc/passwd below the
  // root. A final "/" is kept except for the bare root, and a relative path is read as if it began
  // at the root.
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
