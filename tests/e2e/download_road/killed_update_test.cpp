// A book update cut short by a kill, then a new launch of the real player: killed with SIGKILL
// during the new version's transfer, the old version is there byte for byte with its records;
// killed between the two exchanges of the swap (the player preloaded with a library that kills it
// right after the first), the new version is there whole with its records. Either way the launch
// leaves no staging folder and no journal behind.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "content/instalacao.h"
#include "platform/host/files.h"
#include "school/school_fixture.h"
#include "world/player_process.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;
// Path below the root -> its size and a digest of its bytes (a failure prints these, not megabytes).
using Files = std::map<std::string, std::string>;

const std::string kRoad = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/download_road.txt";
const std::string kUpdate = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/download_update.txt";

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string fingerprint(const std::string& bytes) {
  return std::to_string(bytes.size()) + " bytes, " + std::to_string(std::hash<std::string>{}(bytes));
}

// The book folders below the root, every regular file with its fingerprint.
Files book_files(const std::string& root) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(e.path(), root).string();
    if (e.is_regular_file() && relative.starts_with("modulo") && relative.find('/') != std::string::npos)
      files[relative] = fingerprint(read(e.path()));
  }
  return files;
}

// Names in the root left by a download or a swap: staging folders and their journals.
std::vector<std::string> leftovers(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().filename().string().starts_with(".baixando")) names.push_back(e.path().filename().string());
  return names;
}

// The files of book 1: its folder "modulo1" and its exams' folder "modulo1p".
Files of_book_1(Files files) {
  std::erase_if(files, [](const auto& f) { return !f.first.starts_with("modulo1/") && !f.first.starts_with("modulo1p/"); });
  return files;
}

Files below(const Files& files, const std::string& folder) {
  Files found;
  for (const auto& [path, bytes] : files)
    if (path.starts_with(folder + "/")) found[path] = bytes;
  return found;
}

std::string element(const std::string& list, std::size_t n) {
  std::stringstream in(list);
  std::string part;
  for (std::size_t i = 0; i <= n && std::getline(in, part, ','); ++i) {
  }
  return part;
}

// The saved download list without the entry of book `id` (its entries hold no braces).
std::string without_book(const std::string& saved, const std::string& id) {
  const std::string::size_type at = saved.find(R"({"ID":")" + id + R"(")");
  if (at == std::string::npos) return saved;
  std::string::size_type end = saved.find('}', at) + 1;
  std::string::size_type begin = at;
  if (end < saved.size() && saved[end] == ',') ++end;
  else if (begin > 0 && saved[begin - 1] == ',') --begin;
  return saved.substr(0, begin) + saved.substr(end);
}

class KilledUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = temp_.file("data");
    root_ = data_ + "/Orlan Audios/";
    test_support::Finished road = test_support::run_player(args(kRoad), temp_.path());
    ASSERT_EQ(road.exit_code, 0) << road.output;
    // Book 1 is offered again, as an update is: out of the saved list, its folders and version kept.
    saved_ = without_book(prefs()["SaveLivro"], "1");
    ASSERT_EQ(saved_.find(R"("ID":"1")"), std::string::npos) << saved_;
    set_pref("SaveLivro", saved_);
    old_ = book_files(root_);
    ASSERT_TRUE(old_.count("modulo1/Lição 1/Faixa 01.ogg") && old_.count("modulo1p/Prova 1/Faixa 01.ogg"));
  }

  std::vector<std::string> args(const std::string& script) const {
    const std::string server = "127.0.0.1:" + std::to_string(school_.https_port());
    return {"--headless", "--fast-clock", "--data-dir", data_, "--audio-out", "null",
            "--set", "production_server=" + server, "--set", "ca_file=" + school_.ca_file(),
            "--set", std::string("select_key=") + school_fixture::kSelectKey,
            "--set", "probe_address=" + school_.https("/probe"),
            "--set", "video_server=127.0.0.1:" + std::to_string(school_.http_port()),
            "--set", "device_root=" + temp_.file("device"), "--screenshot-dir", temp_.path(),
            "--script", script};
  }
  std::map<std::string, std::string> prefs() const {
    test_support::Finished dump = test_support::run_player({"--data-dir", data_, "--prefs", "dump"}, temp_.path());
    EXPECT_EQ(dump.exit_code, 0) << dump.output;
    return test_support::parse_prefs_dump(dump.output);
  }
  void set_pref(const std::string& key, const std::string& text) const {
    test_support::Finished set =
        test_support::run_player({"--data-dir", data_, "--prefs", "set", key, "text", text}, temp_.path());
    ASSERT_EQ(set.exit_code, 0) << set.output;
  }
  // The server offers version 4 of book 1: a new lesson, large enough for a slow transfer to
  // last, and a new exam track. Returns the book's files in that version.
  Files offer_version_4() const {
    const fs::path audio = fs::path(school_.content()) / "audio";
    fs::create_directories(audio / "modulo1/Lição 9");
    std::ofstream(audio / "modulo1/Lição 9/Faixa 01.mp3", std::ios::binary) << std::string(3 << 20, 'n');
    std::ofstream(audio / "modulo1p/Prova 1/Faixa 02.mp3", std::ios::binary) << "prova nova";
    std::string books = read(fs::path(school_.content()) / "books.txt");
    books.replace(books.find("ING01|3"), 7, "ING01|4");
    std::ofstream(fs::path(school_.content()) / "books.txt") << books;
    return of_book_1(book_files(audio.string()));
  }
  // A new launch that only starts: the introduction's first frames, then the end.
  void launch_again() const {
    const std::string script = temp_.file("just-start.txt");
    std::ofstream(script) << "wait-scene Inicio\nwait 0.5\nquit\n";
    test_support::Finished again = test_support::run_player(args(script), temp_.path());
    ASSERT_EQ(again.exit_code, 0) << again.output;
  }

  school_fixture::SchoolFixture school_;
  test_support::TempFolder temp_;
  std::string data_;
  std::string root_;
  std::string saved_;
  Files old_;
};

TEST_F(KilledUpdate, KilledDuringTheTransferTheOldVersionStaysWithItsRecords) {
  offer_version_4();
  school_.set_fault("archive:rate:262144");

  test_support::RunningPlayer update(args(kUpdate), temp_.path());
  ASSERT_TRUE(update.started());
  // Mid-transfer: a good part of the archive has reached the root, in its file or its staging.
  auto received = [&] {
    return platform::files::file_size(root_ + "modulo1.zip").value_or(0) +
           platform::files::disk_usage({content::pasta_provisoria(root_, 1)});
  };
  while (update.running() && received() < (512u << 10)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(update.running()) << update.output();
  update.kill();
  school_.clear_faults();

  launch_again();
  EXPECT_EQ(book_files(root_), old_);
  EXPECT_EQ(leftovers(root_), std::vector<std::string>{});
  auto after = prefs();
  EXPECT_EQ(element(after["versoesUsuario"], 1), "3");
  EXPECT_EQ(after["VERSAOA1"], "3");
  EXPECT_EQ(after["SaveLivro"], saved_);
}

TEST_F(KilledUpdate, KilledBetweenTheTwoExchangesTheNewVersionIsWholeWithItsRecords) {
  const Files fresh = offer_version_4();
  const Files old_book = of_book_1(old_);
  ASSERT_NE(below(fresh, "modulo1"), below(old_book, "modulo1"));
  ASSERT_NE(below(fresh, "modulo1p"), below(old_book, "modulo1p"));

  // Under AddressSanitizer a library preloaded ahead of its runtime needs its link-order check off.
  const char* asan = std::getenv("ASAN_OPTIONS");
  test_support::RunningPlayer update(args(kUpdate), temp_.path(),
                                     {std::string("LD_PRELOAD=") + KILL_AT_EXCHANGE_LIBRARY,
                                      "ESTANTE_KILL_AFTER_EXCHANGE=1",
                                      std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                                          "verify_asan_link_order=0"});
  ASSERT_TRUE(update.started());
  ASSERT_EQ(update.wait(), SIGKILL) << update.output();
  ASSERT_NE(update.output().find("SIGKILL after exchange 1 "), std::string::npos) << update.output();

  // Killed between the exchanges: the journal is there, one of the book's folders is new and the
  // other still old.
  const std::string staging = content::pasta_provisoria(root_, 1);
  EXPECT_TRUE(fs::is_regular_file(staging + ".troca"));
  const Files seen = book_files(root_);
  const bool book_first = below(seen, "modulo1") == below(fresh, "modulo1");
  EXPECT_EQ(below(seen, "modulo1"), below(book_first ? fresh : old_book, "modulo1"));
  EXPECT_EQ(below(seen, "modulo1p"), below(book_first ? old_book : fresh, "modulo1p"));

  launch_again();
  Files expected = old_;
  std::erase_if(expected, [](const auto& f) { return f.first.starts_with("modulo1"); });
  expected.insert(fresh.begin(), fresh.end());
  EXPECT_EQ(book_files(root_), expected);
  EXPECT_EQ(leftovers(root_), std::vector<std::string>{});
  auto after = prefs();
  EXPECT_EQ(element(after["versoesUsuario"], 1), "4");
  EXPECT_EQ(after["VERSAOA1"], "4");
  EXPECT_NE(after["SaveLivro"].find(R"("ID":"1")"), std::string::npos) << after["SaveLivro"];
}

}  // namespace
