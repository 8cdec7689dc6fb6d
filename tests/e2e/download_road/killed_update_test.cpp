// A book update cut short by a kill, then a new launch of the real player: killed with SIGKILL
// during the new version's transfer, the old version is there byte for byte with its records;
// killed between the two exchanges of the swap (its kill point), the new version is there whole
// with its records. Either way the launch leaves no staging folder and no journal behind.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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
using Files = std::map<std::string, std::string>;  // path below the root -> bytes

const std::string kRoad = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/download_road.txt";
const std::string kUpdate = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/download_update.txt";

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The book folders below the root, every regular file with its bytes.
Files book_files(const std::string& root) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(e.path(), root).string();
    if (e.is_regular_file() && relative.starts_with("modulo") && relative.find('/') != std::string::npos)
      files[relative] = read(e.path());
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
  // The server's version 4 of book 1 has a new lesson, large enough for a slow transfer to last.
  const fs::path book = fs::path(school_.content()) / "audio/modulo1";
  fs::create_directories(book / "Lição 9");
  std::ofstream(book / "Lição 9/Faixa 01.mp3", std::ios::binary) << std::string(3 << 20, 'n');
  std::string books = read(fs::path(school_.content()) / "books.txt");
  books.replace(books.find("ING01|3"), 7, "ING01|4");
  std::ofstream(fs::path(school_.content()) / "books.txt") << books;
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
  // Version 4, unpacked and complete in its staging folder: a changed track and a new lesson in
  // the book's folder, a changed exam in its exams' folder.
  const std::string staging = content::pasta_provisoria(root_, 1);
  Files fresh = old_;
  std::erase_if(fresh, [](const auto& f) { return !f.first.starts_with("modulo1"); });
  fresh["modulo1/Lição 1/Faixa 01.ogg"] = "versão 4";
  fresh["modulo1/Lição 9/Faixa 01.mp3"] = "lição nova";
  fresh["modulo1p/Prova 1/Faixa 01.ogg"] = "prova 4";
  for (const auto& [path, bytes] : fresh) {
    fs::create_directories((fs::path(staging) / path).parent_path());
    std::ofstream(fs::path(staging) / path, std::ios::binary) << bytes;
  }
  content::Registro record;
  record.livro = 1;
  record.versao = "4";
  record.versaoa = 4;
  record.salvos = {{"1", "", "", 0, root_}};
  content::Troca swap(staging, root_, record);
  ASSERT_TRUE(swap.prepara());
  ASSERT_EQ(swap.passos(), 2u);
  ASSERT_TRUE(swap.passo(0));  // and here the process dies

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
