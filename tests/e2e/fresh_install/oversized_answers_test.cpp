// Answers without an end, as the real player meets them on a fresh install: the version page and
// the login each a gibibyte of filler without an announced length (the storage screen's book list
// and paths file are met in-process, in the storage screen's tests). The player takes a few MiB of
// each at most, fails each route as a lost connection, and its memory and log stay small
// (tests/e2e/oversized_answers.txt drives it).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "school/school_fixture.h"
#include "world/player_process.h"
#include "world/test_world.h"

namespace {

const std::string kScript = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/oversized_answers.txt";

TEST(OversizedAnswers, ThePlayerStaysSmallAndEachRouteFailsAsAConnection) {
  school_fixture::SchoolFixture school;
  for (const char* fault : {"version:huge:1024", "login:huge:1024"}) school.set_fault(fault);
  test_support::TempFolder temp;
  const std::string data = temp.file("data");
  const std::string server = "127.0.0.1:" + std::to_string(school.https_port());
  test_support::Finished road = test_support::run_player(
      {"--headless", "--fast-clock", "--data-dir", data, "--audio-out", "null", "--set",
       "production_server=" + server, "--set", "ca_file=" + school.ca_file(), "--set",
       std::string("select_key=") + school_fixture::kSelectKey, "--set", "probe_address=" + school.https("/probe"),
       "--set", "device_root=" + temp.file("device"), "--screenshot-dir", temp.path(), "--script", kScript},
      temp.path());
  ASSERT_EQ(road.exit_code, 0) << road.output.substr(road.output.size() > 4000 ? road.output.size() - 4000 : 0);
  // The version page (asked at the introduction and at the login screen) and the login itself.
  std::size_t refused = 0;
  for (std::size_t at = road.output.find("/ws/executa.aspx ::: answer larger than"); at != std::string::npos;
       at = road.output.find("/ws/executa.aspx ::: answer larger than", at + 1))
    ++refused;
  EXPECT_GE(refused, 2u) << road.output.substr(0, 4000);
  EXPECT_LT(std::filesystem::file_size(data + "/estante.log"), 1u << 20);
#ifndef __SANITIZE_ADDRESS__  // the sanitiser's own shadow memory would dwarf the bound
  EXPECT_LT(road.peak_kib, 256 * 1024);
#endif
}

}  // namespace
