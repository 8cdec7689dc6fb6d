/*
 * Checks archive extraction in two layers. extract_zip runs in the calling thread and returns a
 * ZipResult code, filling counters and an error text, while ZipExtraction does the work in the
 * background and is polled, cancelled or waited for. The fixture keeps the archive and the output
 * folder R side by side in one temporary folder, so anything written outside R can be seen there.
 * Hostile, damaged and good archives are made with the zip fixture's helpers, by patching bytes,
 * or with the zip command.
 */
#include "platform/io/zip_extract.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/folder/temp_folder.h"
#include "unit/io/zip_fixture.h"

namespace {
namespace fs = std::filesystem;
using io_test::incompressible;
using io_test::read_file;
using io_test::write_file;
using io_test::ZipEntrySpec;
using platform::ZipResult;

// Every file, folder and link below root, as relative paths.
std::set<std::string> tree(const fs::path& root) {
  // A set, because the iterator's order is unspecified and the tests compare whole trees.
  std::set<std::string> paths;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    paths.insert(fs::relative(item.path(), root).string());
  }
  return paths;
}

// GoogleTest builds a new fixture object for each test, so folder, counters and error text are not
// shared between tests.
class ZipExtract : public ::testing::Test {
 protected:
  fs::path path(const std::string& name) const { return fs::path(folder_.path()) / name; }
  std::string archive() const { return path("modulo7.zip").string(); }
  std::string output() const { return path("R").string(); }

  // The counts of work done are set back here because several tests extract more than once with
  // the same counters. The totals are not reset here.
  int extract(const std::string& output_folder) {
    counters_.entries_done = 0;
    counters_.bytes_done = 0;
    return platform::extract_zip(archive(), output_folder, counters_, &error_);
  }

  test_support::TempFolder folder_;
  platform::ZipCounters counters_;
  std::string error_;
};

TEST_F(ZipExtract, GoodArchiveWritesEveryEntryAndCountsToTheTotals) {
  const std::string big = incompressible(3 << 20, 1);  // more than one 1 MiB chunk
  // The third field of an entry marks a link, whose data is its target; false in the fourth asks
  // for deflated data.
  io_test::write_zip(archive(), {
      {"modulo7/", ""},
      {"modulo7/licao1/faixa1.mp3", big},
      {"modulo7/licao1/faixa2.mp3", std::string(5000, 'a'), false, false},  // deflated
      {"modulo7p\\prova1\\prova.mp3", "prova"},                           // "\" separators
      {"modulo7/vazio.txt", ""},
      {"modulo7/licao2/", ""},
  });
  fs::create_directories(path("R/modulo7/licao1"));
  // An older file is already in place, so the run must replace it and not fail on it.
  write_file(path("R/modulo7/licao1/faixa1.mp3"), "old version");

  // The output folder is accepted with and without its final "/".
  for (const std::string& output_folder : {output() + "/", output()}) {
    // The second round extracts over the files of the first and must give the same tree and
    // counts.
    ASSERT_EQ(extract(output_folder), ZipResult::Ok) << error_;
    EXPECT_EQ(read_file(path("R/modulo7/licao1/faixa1.mp3")), big);
    EXPECT_EQ(read_file(path("R/modulo7/licao1/faixa2.mp3")), std::string(5000, 'a'));
    EXPECT_EQ(read_file(path("R/modulo7p/prova1/prova.mp3")), "prova");
    EXPECT_EQ(tree(path("R")), (std::set<std::string>{
        "modulo7", "modulo7/licao1", "modulo7/licao1/faixa1.mp3", "modulo7/licao1/faixa2.mp3",
        "modulo7/vazio.txt", "modulo7/licao2", "modulo7p", "modulo7p/prova1",
        "modulo7p/prova1/prova.mp3"}));  // no temporary files left
    // Folders and the empty file count as entries too.
    EXPECT_EQ(counters_.entries_total, 6);
    EXPECT_EQ(counters_.entries_done, 6);
    // Bytes are counted unpacked: the deflated file adds its full 5000 and "prova" adds 5, for
    // 3145728 + 5005 = 3150733 in all.
    EXPECT_EQ(counters_.bytes_total, big.size() + 5000 + 5);
    EXPECT_EQ(counters_.bytes_done, counters_.bytes_total.load());
  }
}

TEST_F(ZipExtract, UnsafeArchivesWriteNothingAtAll) {
  struct Case {
    const char* what;
    ZipEntrySpec hostile;
    int code;
  };
  // This absolute path lies in the temporary folder, so the file would appear in the tree checked
  // below if the name were followed.
  const std::string absolute_name = path("abs.txt").string();
  const Case cases[] = {
      {"parent component", {"../evil.txt", "x"}, ZipResult::UnsafeEntry},
      {"deep parent component", {"modulo7/../../evil.txt", "x"}, ZipResult::UnsafeEntry},
      {"backslash parent", {"..\\evil.txt", "x"}, ZipResult::UnsafeEntry},
      {"absolute name", {absolute_name, "x"}, ZipResult::UnsafeEntry},
      {"drive letter", {"C:/evil.txt", "x"}, ZipResult::UnsafeEntry},
      {"link entry", {"modulo7/link", "/etc/passwd", true}, ZipResult::LinkEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good entry comes first: it must not be written either.
    io_test::write_zip(archive(), {{"modulo7/a.txt", "a"}, c.hostile, {"modulo7/b.txt", "b"}});
    EXPECT_EQ(extract(output()), c.code);
    EXPECT_FALSE(error_.empty());
    // The whole temporary folder is compared, not just R: "modulo7/../../evil.txt" taken from R
    // would land right beside the archive. R itself must not have been created either.
    EXPECT_EQ(tree(folder_.path()), std::set<std::string>{"modulo7.zip"});
  }
}

// Bombs and lies, each told by a small archive: refused before a byte of them is written, or
// stopped at the declared size and taken back.
TEST_F(ZipExtract, BombsAndLyingRecordsWriteNothing) {
  const std::string zeros(4 << 20, '\0');  // deflates about 1000:1
  struct Case {
    const char* what;
    std::vector<ZipEntrySpec> entries;  // after a good first entry
    // A plain function pointer is enough as the patches capture nothing; nullptr leaves the
    // archive as written.
    void (*patch)(std::string& bytes);
    int code;
  };
  std::vector<ZipEntrySpec> many_small;  // each under the ratio's grace size, together not
  for (int i = 0; i < 40; ++i) {
    // 40 entries of 512 KiB unpack to 20 MiB, so this case can only be caught by adding the
    // entries up.
    many_small.push_back({"modulo7/f" + std::to_string(i), std::string(512 << 10, '\0'), false, false});
  }
  const Case cases[] = {
      {"second entry's data is the first's",
       {{"modulo7/b.mp3", incompressible(9000, 5)}, {"modulo7/c.mp3", incompressible(9000, 5)}},
       [](std::string& bytes) {
         // Index 0 is the good entry that the loop below puts first, so a case's own entries start
         // at index 1.
         const auto central = io_test::central_headers(bytes);
         const std::uint32_t first = io_test::get_u32(bytes, central[1] + io_test::kCentralOffsetField);
         // Two directory records now lead to the same local header, which would let a small
         // archive unpack the same data many times.
         io_test::put_u32(bytes, central[2] + io_test::kCentralOffsetField, first);
       },
       ZipResult::Inconsistent},
      {"central size disagrees with the local one",
       {{"modulo7/b.mp3", incompressible(9000, 6)}},
       [](std::string& bytes) {
         // Only the directory is changed; the entry's local header still gives 9000.
         io_test::put_u32(bytes, io_test::central_headers(bytes)[1] + io_test::kCentralSizeField, 100);
       },
       ZipResult::Inconsistent},
      {"both sizes say 100 bytes of 4 MiB",
       {{"modulo7/b.mp3", zeros, false, false}},
       [](std::string& bytes) {
         const auto central = io_test::central_headers(bytes);
         // Both records are changed to agree, so comparing them finds nothing. Only the data
         // running past 100 bytes gives the lie away.
         io_test::put_u32(bytes, central[1] + io_test::kCentralSizeField, 100);
         const std::uint32_t local = io_test::get_u32(bytes, central[1] + io_test::kCentralOffsetField);
         io_test::put_u32(bytes, local + io_test::kLocalSizeField, 100);
       },
       ZipResult::TooLarge},
      {"one entry 1000:1", {{"modulo7/b.mp3", zeros, false, false}}, nullptr, ZipResult::TooLarge},
      {"whole archive 1000:1", many_small, nullptr, ZipResult::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ZipEntrySpec> entries{{"modulo7/a.txt", "a"}};
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    io_test::write_zip(archive(), entries);
    if (c.patch) {
      std::string bytes = read_file(archive());
      c.patch(bytes);
      write_file(archive(), bytes);
    }
    EXPECT_EQ(extract(output()), c.code) << error_;
    EXPECT_FALSE(error_.empty());
    // The good first entry must be gone as well, along with the output folder.
    EXPECT_FALSE(fs::exists(output()));
    // The count may include data that was written and then taken back, but extraction has to stop
    // within the first 1 MiB.
    EXPECT_LE(counters_.bytes_done, 1u << 20);  // never more than one chunk of a lie
  }
}

TEST_F(ZipExtract, ExistingLinkLeadingOutOfTheFolderIsRefused) {
  fs::create_directories(path("R"));
  fs::create_directories(path("outside"));
  // The entry's name is harmless by itself. It is the link already on the disk that would lead the
  // file out of R, so checking names alone is not enough.
  fs::create_directory_symlink(path("outside"), path("R/modulo7"));
  io_test::write_zip(archive(), {{"modulo7/a.txt", "a"}});

  EXPECT_EQ(extract(output()), ZipResult::UnsafeEntry);
  EXPECT_TRUE(fs::is_empty(path("outside")));
}

TEST_F(ZipExtract, UnreadableArchivesFailToOpenAndWriteNothing) {
  io_test::write_zip(path("good.zip").string(), {{"modulo7/a.txt", incompressible(4096, 2)}});
  const std::string good = read_file(path("good.zip"));
  struct Case {
    const char* what;
    // A missing file and an empty one are separate cases, which is why an empty string can't stand
    // for both.
    std::optional<std::string> bytes;  // nullopt: no file at all
  };
  const Case cases[] = {
      {"missing file", std::nullopt},
      {"empty file", std::string()},
      {"garbage", incompressible(10000, 3)},
      {"truncated", good.substr(0, good.size() / 2)},
      {"end cut off", good.substr(0, good.size() - 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the archive of the case before, which the "missing file" row depends on.
    fs::remove(archive());
    if (c.bytes) write_file(archive(), *c.bytes);
    EXPECT_EQ(extract(output()), ZipResult::OpenFailed);
    EXPECT_FALSE(error_.empty());
    EXPECT_FALSE(fs::exists(output()));
  }
}

// What the failed run created goes again; what was there before stays.
TEST_F(ZipExtract, CorruptEntryLeavesNoFileItCreated) {
  const std::string marker = "corrupt-me:" + std::string(2000, 'q');
  io_test::write_zip(archive(), {{"modulo7/a.txt", "a"}, {"modulo7/b.mp3", marker}});
  std::string bytes = read_file(archive());
  const std::size_t at = bytes.find(marker);
  // The marker can be found only if its entry was stored without compression.
  ASSERT_NE(at, std::string::npos);
  // The marker's text is 11 bytes long, so offset 100 falls among the "q"s and the byte really
  // changes.
  bytes[at + 100] = 'X';  // same size, wrong CRC
  write_file(archive(), bytes);
  fs::create_directories(path("R/antigo"));
  write_file(path("R/antigo/c.txt"), "c");

  EXPECT_EQ(extract(output()), ZipResult::ReadFailed);
  EXPECT_FALSE(error_.empty());
  // a.txt was extracted before the damage was met, and it is removed again with its folder. The
  // older "antigo" stays.
  EXPECT_EQ(tree(path("R")), (std::set<std::string>{"antigo", "antigo/c.txt"}));
  // The counter still shows the finished first entry; taking files back does not lower it.
  EXPECT_EQ(counters_.entries_done, 1);
}

TEST_F(ZipExtract, FolderThatCannotBeCreatedFailsTheWrite) {
  fs::create_directories(path("R"));
  // A file holds the name the entry needs as a folder. It must be neither replaced nor removed.
  write_file(path("R/modulo7"), "a file where a folder must go");
  io_test::write_zip(archive(), {{"modulo7/a.txt", "a"}});

  EXPECT_EQ(extract(output()), ZipResult::WriteFailed);
  EXPECT_EQ(read_file(path("R/modulo7")), "a file where a folder must go");
}

// Archives written by the zip command: UNIX attributes on every entry, data descriptors when
// streamed, zip64 records when forced, and real links when asked to keep them.
TEST_F(ZipExtract, ArchivesOfTheZipCommand) {
  if (!fs::exists("/usr/bin/zip")) GTEST_SKIP() << "the zip command is not installed";
  fs::create_directories(path("src/modulo3/licao1"));
  write_file(path("src/modulo3/licao1/a.mp3"), incompressible(300000, 4));
  write_file(path("src/modulo3/b.txt"), "b");
  struct Case {
    const char* what;
    const char* command;  // run in the source folder, writes ../modulo7.zip
    int code;
    const char* written;  // a file that must then hold "b"
  };
  const Case cases[] = {
      {"plain", "zip -qr ../modulo7.zip modulo3", ZipResult::Ok, "modulo3/b.txt"},
      {"zip64", "zip -qr -fz ../modulo7.zip modulo3", ZipResult::Ok, "modulo3/b.txt"},
      {"streamed", "cat modulo3/b.txt | zip -q - - > ../modulo7.zip", ZipResult::Ok, "-"},
      {"kept link", "ln -s /etc modulo3/etc && zip -qry ../modulo7.zip modulo3 && rm modulo3/etc",
       ZipResult::LinkEntry, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // zip adds to an archive that exists, so the last case's entries would stay in it. The output
    // goes too, or an old file could satisfy the check below.
    fs::remove(archive());
    fs::remove_all(output());
    const std::string command = "cd '" + path("src").string() + "' && " + c.command;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(extract(output()), c.code) << error_;
    if (c.code == ZipResult::Ok) {
      EXPECT_EQ(counters_.entries_done, counters_.entries_total.load());
      // The streamed archive is made from standard input, whose entry zip names "-", so its
      // content is looked for in R/-.
      EXPECT_EQ(read_file(path("R") / c.written), "b");
    } else {
      EXPECT_FALSE(fs::exists(output()));
    }
  }
}

class ZipExtractionThread : public ZipExtract {
 protected:
  // 48 entries of 1 MiB make 48 MiB, enough work for the polling loop to see the extraction under
  // way.
  static constexpr int kEntries = 48;
  static constexpr std::size_t kEntryBytes = 1 << 20;

  void SetUp() override {
    std::vector<ZipEntrySpec> entries;
    for (int i = 0; i < kEntries; ++i) {
      entries.push_back({"modulo7/faixa" + std::to_string(i) + ".mp3",
                         incompressible(kEntryBytes, static_cast<std::uint32_t>(i))});
    }
    io_test::write_zip(archive(), entries);
  }
};

TEST_F(ZipExtractionThread, FramesKeepRunningWhileItExtracts) {
  auto extraction = platform::ZipExtraction::start(archive(), output());
  int frames = 0;
  bool saw_partial_progress = false;
  std::uint64_t last_bytes = 0;
  while (!extraction->done()) {
    ++frames;
    const std::uint64_t bytes = extraction->bytes_done();
    // Progress may stand still between two frames but must never go back.
    EXPECT_GE(bytes, last_bytes);
    last_bytes = bytes;
    if (bytes > 0 && bytes < extraction->bytes_total()) saw_partial_progress = true;
    EXPECT_EQ(extraction->result(), ZipResult::Running);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest of a frame
  }
  EXPECT_GT(frames, 1);
  // At least one frame has to see a count strictly between nothing and everything, so progress is
  // reported during the work and not only at its end.
  EXPECT_TRUE(saw_partial_progress);
  EXPECT_EQ(extraction->result(), ZipResult::Ok) << extraction->error();
  EXPECT_EQ(extraction->error(), "");
  EXPECT_EQ(extraction->entries_done(), kEntries);
  EXPECT_EQ(extraction->entries_total(), kEntries);
  EXPECT_EQ(extraction->bytes_done(), kEntries * kEntryBytes);
  EXPECT_EQ(extraction->bytes_total(), kEntries * kEntryBytes);
  // An exact count also shows that no temporary files were left beside the entries.
  EXPECT_EQ(tree(path("R/modulo7")).size(), static_cast<std::size_t>(kEntries));
}

TEST_F(ZipExtractionThread, CancelStopsWithoutTemporaryFiles) {
  auto extraction = platform::ZipExtraction::start(archive(), output());
  extraction->cancel();
  // The result is read only after the wait, when the background work has ended.
  extraction->wait();
  EXPECT_EQ(extraction->result(), ZipResult::Cancelled);
  // The cancel may come before the first entry or after several, so the folder may be absent.
  // Whole files are allowed in it, temporary ones are not.
  if (fs::exists(path("R/modulo7"))) {
    for (const std::string& name : tree(path("R/modulo7"))) {
      EXPECT_EQ(name.find(".estante-unzip"), std::string::npos) << name;
    }
  }
  // Dropping a running extraction stops and joins it.
  auto dropped = platform::ZipExtraction::start(archive(), path("R2").string());
  // This run has its own output folder, so what the cancelled one left can't affect it.
  dropped.reset();
}

TEST(ZipExtraction, MissingArchiveEndsWithOpenFailed) {
  test_support::TempFolder folder;
  auto extraction = platform::ZipExtraction::start(folder.path() + "/none.zip", folder.path());
  // start gives back an object even for a missing archive; the failure shows up only in the result
  // and error text afterwards.
  extraction->wait();
  EXPECT_TRUE(extraction->done());
  EXPECT_EQ(extraction->result(), ZipResult::OpenFailed);
  EXPECT_NE(extraction->error(), "");
}

}  // namespace
