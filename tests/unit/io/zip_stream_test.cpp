#include "platform/io/zip_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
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

// Every file and folder below root with its content ("/" for a folder).
std::map<std::string, std::string> contents(const fs::path& root) {
  std::map<std::string, std::string> found;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    found[fs::relative(item.path(), root).string()] = item.is_directory() ? "/" : read_file(item.path());
  }
  return found;
}

class ZipStream : public ::testing::Test {
 protected:
  fs::path path(const std::string& name) const { return fs::path(folder_.path()) / name; }
  std::string output() const { return path("R").string(); }

  // Feeds the bytes in pieces of `chunk`, as a transfer's body arrives, and waits for the end.
  int stream(const std::string& bytes, std::size_t chunk = 4093) {
    auto extraction = platform::ZipStream::start(output());
    for (std::size_t at = 0; at < bytes.size() && extraction->feed(bytes.data() + at, std::min(chunk, bytes.size() - at));
         at += chunk) {
    }
    extraction->end_of_input();
    extraction->wait();
    error_ = extraction->error();
    bytes_done_ = extraction->bytes_done();
    return extraction->result();
  }

  test_support::TempFolder folder_;
  std::string error_;
  std::uint64_t bytes_done_ = 0;
};

// Archives as the zip command writes them, to a file (sizes in the local headers, zip64 records
// when forced) and through a pipe (sizes in data descriptors after the data; a stored entry with
// one cannot be unpacked before the central directory says where it ends, and goes to the spool),
// cut into pieces of one byte, of an odd size and whole.
TEST_F(ZipStream, ArchivesOfTheZipCommandUnpackAsTheyArrive) {
  if (!fs::exists("/usr/bin/zip")) GTEST_SKIP() << "the zip command is not installed";
  write_file(path("src/modulo3/licao1/a.mp3"), incompressible(100000, 4));
  write_file(path("src/modulo3/licao1/b.mp3"), incompressible(30000, 5));
  std::string text;
  while (text.size() < 200000) text += "Lição " + std::to_string(text.size()) + " ";
  write_file(path("src/modulo3/texto.txt"), text);
  write_file(path("src/modulo3p/vazio.txt"), "");
  fs::create_directories(path("src/modulo3/licao2"));
  const std::map<std::string, std::string> expected = contents(path("src"));
  struct Case {
    const char* what;
    const char* command;  // run in the source folder, writes ../a.zip
  };
  const Case cases[] = {
      {"to a file", "zip -qr ../a.zip modulo3 modulo3p"},
      {"zip64", "zip -qr -fz ../a.zip modulo3 modulo3p"},
      {"deflated through a pipe", "zip -qr - modulo3 modulo3p | cat > ../a.zip"},
      {"stored through a pipe", "zip -qr -0 - modulo3 modulo3p | cat > ../a.zip"},
  };
  for (const Case& c : cases) {
    const std::string command = "cd '" + path("src").string() + "' && " + c.command;
    ASSERT_EQ(std::system(command.c_str()), 0) << c.what;
    const std::string archive = read_file(path("a.zip"));
    for (std::size_t chunk : {std::size_t{1}, std::size_t{4093}, archive.size()}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(chunk));
      fs::remove_all(output());
      ASSERT_EQ(stream(archive, chunk), ZipResult::Ok) << error_;
      EXPECT_EQ(contents(output()), expected);  // no temporary or spool file left either
    }
  }
}

// Hostile and broken archives fail with nothing written: what was in the output folder before
// stays, nothing of the archive is left, and a lie is stopped after a small part of it.
TEST_F(ZipStream, HostileArchivesLeaveNothing) {
  const std::string zeros(4 << 20, '\0');  // deflates about 1000:1
  std::vector<ZipEntrySpec> many_small;    // each under the ratio's grace size, together not
  for (int i = 0; i < 40; ++i) many_small.push_back({"modulo7/f" + std::to_string(i), std::string(512 << 10, '\0'), false, false});
  const std::vector<ZipEntrySpec> two = {{"modulo7/b.mp3", incompressible(9000, 5)}, {"modulo7/c.mp3", incompressible(9000, 6)}};
  using Patch = void (*)(std::string&);
  struct Case {
    const char* what;
    std::vector<ZipEntrySpec> entries;  // after a good first entry
    Patch patch;
    int code;
  };
  const Case cases[] = {
      {"parent component", {{"modulo7/../../evil.txt", "x"}}, nullptr, ZipResult::UnsafeEntry},
      {"backslash parent", {{"..\\evil.txt", "x"}}, nullptr, ZipResult::UnsafeEntry},
      {"absolute name", {{"/tmp/evil.txt", "x"}}, nullptr, ZipResult::UnsafeEntry},
      {"drive letter", {{"C:/evil.txt", "x"}}, nullptr, ZipResult::UnsafeEntry},
      {"link entry", {{"modulo7/link", "/etc/passwd", true}}, nullptr, ZipResult::LinkEntry},
      {"one entry 1000:1", {{"modulo7/b.mp3", zeros, false, false}}, nullptr, ZipResult::TooLarge},
      {"whole archive 1000:1", many_small, nullptr, ZipResult::TooLarge},
      {"both sizes say 100 bytes of 4 MiB",
       {{"modulo7/b.mp3", zeros, false, false}},
       [](std::string& bytes) {
         const auto central = io_test::central_headers(bytes);
         io_test::put_u32(bytes, central[1] + io_test::kCentralSizeField, 100);
         const std::uint32_t local = io_test::get_u32(bytes, central[1] + io_test::kCentralOffsetField);
         io_test::put_u32(bytes, local + io_test::kLocalSizeField, 100);
       },
       ZipResult::TooLarge},
      {"central size disagrees with the local one", two,
       [](std::string& bytes) { io_test::put_u32(bytes, io_test::central_headers(bytes)[1] + io_test::kCentralSizeField, 100); },
       ZipResult::Inconsistent},
      {"central CRC disagrees", two,
       [](std::string& bytes) { io_test::put_u32(bytes, io_test::central_headers(bytes)[2] + 16, 0x12345678); },
       ZipResult::Inconsistent},
      {"central name disagrees", two,
       [](std::string& bytes) { bytes[io_test::central_headers(bytes)[2] + 46 + 8] = 'x'; },
       ZipResult::Inconsistent},
      {"two records share the first entry's data", two,
       [](std::string& bytes) {
         const auto central = io_test::central_headers(bytes);
         const std::uint32_t first = io_test::get_u32(bytes, central[1] + io_test::kCentralOffsetField);
         io_test::put_u32(bytes, central[2] + io_test::kCentralOffsetField, first);
       },
       ZipResult::Inconsistent},
      {"corrupt data, same size",
       {{"modulo7/b.mp3", "corrupt-me:" + std::string(2000, 'q')}},
       [](std::string& bytes) { bytes[bytes.find("corrupt-me:") + 100] = 'X'; },
       ZipResult::ReadFailed},
      {"cut before its central directory", two, [](std::string& bytes) { bytes.resize(bytes.size() / 2); },
       ZipResult::OpenFailed},
      {"garbage", {}, [](std::string& bytes) { bytes = incompressible(10000, 3); }, ZipResult::OpenFailed},
  };
  write_file(path("R/antigo/c.txt"), "c");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ZipEntrySpec> entries{{"modulo7/a.txt", "a"}};
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    io_test::write_zip(path("a.zip").string(), entries);
    std::string bytes = read_file(path("a.zip"));
    if (c.patch) c.patch(bytes);
    EXPECT_EQ(stream(bytes), c.code) << error_;
    EXPECT_FALSE(error_.empty());
    EXPECT_EQ(contents(output()), (std::map<std::string, std::string>{{"antigo", "/"}, {"antigo/c.txt", "c"}}));
    EXPECT_LE(bytes_done_, 2u << 20);
  }
  EXPECT_FALSE(fs::exists("/tmp/evil.txt"));
  EXPECT_FALSE(fs::exists(path("evil.txt")));
}

// An archive that changed on the server comes again from its first byte: only the new one stays.
// A stream dropped before its end takes back what it wrote.
TEST_F(ZipStream, RestartKeepsOnlyTheNewArchiveAndADroppedStreamLeavesNothing) {
  io_test::write_zip(path("old.zip").string(), {{"modulo7/velha.mp3", incompressible(300000, 1)}, {"modulo7/b.txt", "b"}});
  io_test::write_zip(path("new.zip").string(), {{"modulo7/nova.mp3", incompressible(200000, 2)}});
  const std::string old_bytes = read_file(path("old.zip"));
  const std::string new_bytes = read_file(path("new.zip"));

  auto extraction = platform::ZipStream::start(output());
  ASSERT_TRUE(extraction->feed(old_bytes.data(), old_bytes.size() - 100));
  EXPECT_EQ(extraction->bytes_fed(), old_bytes.size() - 100);
  extraction->restart();
  EXPECT_EQ(extraction->bytes_fed(), 0u);
  ASSERT_TRUE(extraction->feed(new_bytes.data(), new_bytes.size()));
  extraction->end_of_input();
  extraction->wait();
  ASSERT_EQ(extraction->result(), ZipResult::Ok) << extraction->error();
  EXPECT_EQ(contents(output()), (std::map<std::string, std::string>{
                                    {"modulo7", "/"}, {"modulo7/nova.mp3", incompressible(200000, 2)}}));
  EXPECT_EQ(extraction->entries_total(), 1);
  EXPECT_FALSE(extraction->feed("x", 1));  // the input has ended

  fs::remove_all(output());
  extraction = platform::ZipStream::start(output());
  ASSERT_TRUE(extraction->feed(old_bytes.data(), old_bytes.size() / 2));
  extraction.reset();
  EXPECT_FALSE(fs::exists(output()));
}

}  // namespace
