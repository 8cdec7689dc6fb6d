// `cmake --install` of this build into a temporary prefix, then the installed binary, started
// from a folder outside the source tree with no --assets, walks the fresh-install road to the
// bookshelf against the stand-in school.

#include <gtest/gtest.h>

#include <filesystem>

#include "school/school_fixture.h"
#include "world/player_process.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;
using test_support::Finished;

TEST(Install, TheInstalledPlayerFindsItsAssetsAndWalksToTheBookshelf) {
  test_support::TempFolder temp;
  const std::string prefix = temp.file("prefix");
  Finished install = test_support::run_program(
      "cmake", {"--install", ESTANTE_BUILD_DIR, "--prefix", prefix, "--component", "player"}, temp.path());
  ASSERT_EQ(install.exit_code, 0) << install.output;
  for (const char* installed : {"bin/estante", "lib/estante/libestante-player.so", "share/estante/scenes/build.json", "share/estante/templates",
                                "share/estante/images", "share/estante/packaged",
                                "share/applications/estante.desktop",
                                "share/icons/hicolor/256x256/apps/estante.png"})
    EXPECT_TRUE(fs::exists(prefix + "/" + installed)) << installed;

  // The road's script, copied out of the source tree: nothing of it is reached by the player.
  const std::string work = temp.file("work");
  fs::create_directories(work);
  fs::copy_file(std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/fresh_install.txt", work + "/road.txt");

  school_fixture::SchoolFixture school;
  const std::string server = "127.0.0.1:" + std::to_string(school.https_port());
  Finished road = test_support::run_program(
      prefix + "/bin/estante",
      {"--headless", "--fast-clock", "--data-dir", work + "/data", "--audio-out", "null",
       "--set", "production_server=" + server, "--set", "ca_file=" + school.ca_file(),
       "--set", std::string("select_key=") + school_fixture::kSelectKey,
       "--set", "probe_address=" + school.https("/probe"), "--set", "device_root=" + work + "/device",
       "--screenshot-dir", work, "--script", "road.txt"},
      work);
  ASSERT_EQ(road.exit_code, 0) << road.output;

  // Where the media library cannot be opened, the same road still reaches the bookshelf.
  Finished without_media = test_support::run_program(
      prefix + "/bin/estante",
      {"--headless", "--fast-clock", "--data-dir", work + "/data-without-media", "--audio-out", "null",
       "--set", "media_library=libestante-no-such-media-library.so",
       "--set", "production_server=" + server, "--set", "ca_file=" + school.ca_file(),
       "--set", std::string("select_key=") + school_fixture::kSelectKey,
       "--set", "probe_address=" + school.https("/probe"), "--set", "device_root=" + work + "/device",
       "--screenshot-dir", work, "--script", "road.txt"},
      work);
  EXPECT_EQ(without_media.exit_code, 0) << without_media.output;

  Finished version = test_support::run_program(prefix + "/bin/estante", {"--version"}, work);
  ASSERT_EQ(version.exit_code, 0) << version.output;
  EXPECT_TRUE(version.output.starts_with(std::string("estante ") + ESTANTE_VERSION + "\n")) << version.output;
  for (const char* library : {"SDL2 ", "mpv ", "libcurl ", "libzip ", "SQLite ", "libsodium "})
    EXPECT_NE(version.output.find(library), std::string::npos) << library << " in " << version.output;
}

}  // namespace
