// The download road as the real player walks it: estante, headless with the fast clock, driven
// by tests/e2e/download_road.txt against the stand-in school on loopback TLS. What the walk left
// behind is then read from the content root and, through the player's own --prefs dump, from the
// preference store.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "school/school_fixture.h"
#include "world/player_process.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;

// Runs the player twice over one data folder: first to walk the script, then to dump the
// preferences that walk stored. The second process shares nothing with the first except the
// folder, so each preference checked must have reached the disk. Files, stored versions and saved
// list are then compared for books 1 and 3, with book 2 as the one left alone.
const std::string kScript = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/download_road.txt";

using test_support::Finished;

// A separator at the end adds no empty part, and empty text gives no parts: "1,3," splits into "1"
// and "3".
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
  return parts;
}

TEST(DownloadRoadScript, TwoTickedBooksReachTheContentRootAndTheirVersions) {
  // Must exist before the arguments are built, since they carry its ports, and is destroyed after
  // the folder declared below it.
  school_fixture::SchoolFixture school;
  test_support::TempFolder temp;
  const std::string data = temp.file("data");
  const std::string shots = temp.file("shots");
  fs::create_directories(shots);
  const std::string server = "127.0.0.1:" + std::to_string(school.https_port());
  Finished road = test_support::run_player({"--headless", "--fast-clock", "--data-dir", data, "--audio-out", "null",
                       "--set", "production_server=" + server, "--set", "ca_file=" + school.ca_file(),
                       "--set", std::string("select_key=") + school_fixture::kSelectKey,
                       "--set", "probe_address=" + school.https("/probe"),
                       "--set", "video_server=127.0.0.1:" + std::to_string(school.http_port()),
                       "--set", "device_root=" + temp.file("device"), "--screenshot-dir", shots,
                       "--script", kScript},
                      temp.path());
  ASSERT_EQ(road.exit_code, 0) << road.output;
  // The road uses both secrets, the key even as an argument, so the output must not echo either.
  EXPECT_EQ(road.output.find(school_fixture::kCoordenador.password), std::string::npos);
  EXPECT_EQ(road.output.find(school_fixture::kSelectKey), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(shots + "/11-de-volta.png"));

  const std::string root = data + "/Orlan Audios/";
  for (const char* file : {"modulo1/Lição 1/Faixa 01.ogg", "modulo1p/Prova 1/Faixa 01.ogg",
                           "modulo3/Lição 1/Faixa 01.mp3"})
    EXPECT_TRUE(fs::is_regular_file(root + file)) << file;
  // The files above come out of these archives, which must not stay in the root afterwards.
  EXPECT_FALSE(fs::exists(root + "modulo1.zip"));
  EXPECT_FALSE(fs::exists(root + "modulo3.zip"));

  Finished dump = test_support::run_player({"--data-dir", data, "--prefs", "dump"}, temp.path());
  ASSERT_EQ(dump.exit_code, 0) << dump.output;
  auto prefs = test_support::parse_prefs_dump(dump.output);
  // The list keeps a comma after its last id.
  EXPECT_EQ(prefs["IdDownload"], "1,3,");
  EXPECT_EQ(prefs["ComecaDownload"], "N");
  EXPECT_EQ(prefs["VERSAOA1"], "3");
  EXPECT_EQ(prefs["VERSAOA3"], "1");
  std::vector<std::string> versions = split(prefs["versoesUsuario"], ',');
  // Fatal, because the indexing below needs the entries to exist.
  ASSERT_EQ(versions.size(), 223u);
  EXPECT_EQ(versions[1], "3");
  // The position is the book's id, so the unticked book 2 still reads 0 while 1 and 3 match their
  // VERSAOA values.
  EXPECT_EQ(versions[2], "0");
  EXPECT_EQ(versions[3], "1");
  EXPECT_NE(prefs["SaveLivro"].find(R"("ID":"1")"), std::string::npos) << prefs["SaveLivro"];
  EXPECT_NE(prefs["SaveLivro"].find(R"("ID":"3")"), std::string::npos) << prefs["SaveLivro"];
}

}  // namespace
