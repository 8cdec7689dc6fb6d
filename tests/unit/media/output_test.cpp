/*
 * Checks where the sound of a player goes and which file a media address names. A flag text is
 * parsed into a MediaOutput, which can also be set as the default for the process. For Pcm output,
 * a claim gives each live player a path of its own and pcm_file_of_load derives one for each later
 * track. local_media_path turns addresses into absolute paths of existing files, or gives an
 * error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/media/media_path.h"
#include "platform/media/output.h"
#include "unit/media/media_fixture.h"

namespace platform::media {
namespace {

TEST(MediaOutput, ParsesTheFlagValues) {
  using Kind = MediaOutput::Kind;
  const struct {
    const char* text;
    Kind kind;
    const char* file;
  } cases[] = {
      {"device", Kind::Device, ""},
      {"null", Kind::Null, ""},
      {"pcm:/tmp/out.wav", Kind::Pcm, "/tmp/out.wav"},
      {"pcm:relative/out.wav", Kind::Pcm, "relative/out.wav"},
  };
  for (const auto& c : cases) {
    const MediaOutput output = MediaOutput::parse(c.text);
    EXPECT_EQ(output.kind, c.kind) << c.text;
    EXPECT_EQ(output.pcm_file, c.file) << c.text;
    EXPECT_FALSE(output.untimed) << c.text;
  }
  // The match is exact: a capital letter, a pcm without a path and a null with one are all
  // refused.
  for (const char* bad : {"", "pcm:", "pcm", "Null", "alsa", "null:x"})
    EXPECT_THROW(MediaOutput::parse(bad), std::invalid_argument) << bad;
}

TEST(MediaOutput, TheDefaultIsWhatTheApplicationSet) {
  // The default outlives the test, so the earlier value is put back for the tests that run after
  // it.
  const MediaOutput before = default_output();
  set_default_output(MediaOutput::parse("pcm:/tmp/x.wav"));
  EXPECT_EQ(default_output().kind, MediaOutput::Kind::Pcm);
  EXPECT_EQ(default_output().pcm_file, "/tmp/x.wav");
  set_default_output(before);
}

TEST(PcmFileClaim, LivePlayersGetNumberedFilesAndNumbersComeFree) {
  // The index counts from 0 and the name from 1, so index 2 gives out-3. The number goes before
  // the extension, or at the end when there is none.
  EXPECT_EQ(numbered_pcm_file("/t/out.wav", 0), "/t/out.wav");
  EXPECT_EQ(numbered_pcm_file("/t/out.wav", 2), "/t/out-3.wav");
  EXPECT_EQ(numbered_pcm_file("out", 1), "out-2");
  // Loads are marked with a dot and their own index, so both marks can stand in one name:
  // out-2.3.wav is load 3 of the second player.
  EXPECT_EQ(pcm_file_of_load("/t/out-2.wav", 0), "/t/out-2.wav");
  EXPECT_EQ(pcm_file_of_load("/t/out-2.wav", 3), "/t/out-2.3.wav");
  EXPECT_EQ(pcm_file_of_load("/t/out", 1), "/t/out.1");

  // Held by pointer so that it can be released while second is still alive; third then gets the
  // plain name, the lowest one free.
  auto first = std::make_unique<PcmFileClaim>("/t/claims.wav");
  PcmFileClaim second("/t/claims.wav");
  EXPECT_EQ(first->path(), "/t/claims.wav");
  EXPECT_EQ(second.path(), "/t/claims-2.wav");
  first.reset();
  PcmFileClaim third("/t/claims.wav");
  EXPECT_EQ(third.path(), "/t/claims.wav");
  PcmFileClaim other("/t/other.wav");
  EXPECT_EQ(other.path(), "/t/other.wav");
}

TEST(LocalMediaPath, AcceptsFileAddressesAndPlainPaths) {
  media_test::MediaFolder folder;
  const auto track = folder.root() / "Lição 1" / "faixa 01.ogg";
  std::filesystem::create_directories(track.parent_path());
  std::ofstream(track) << "x";
  const std::string path = track.string();
  // The escapes are the UTF-8 bytes of ç (C3 A7) and ã (C3 A3), and 20 is the space.
  const std::string encoded = (folder.root() / "Li%C3%A7%C3%A3o%201" / "faixa%2001.ogg").string();

  // The scheme is accepted in any case, with or without localhost as its host.
  for (const std::string& address :
       {path, "file://" + path, "FILE://" + path, "File://localhost" + path, "file://" + encoded}) {
    const LocalPath local = local_media_path(address);
    EXPECT_TRUE(local.ok()) << address << ": " << local.error;
    EXPECT_EQ(local.path, path) << address;
  }
}

TEST(LocalMediaPath, RefusesWhatIsNotARegularFile) {
  media_test::MediaFolder folder;
  for (const std::string& address :
       {std::string(), std::string("file://"), folder.root().string(), "file://" + folder.file("missing.ogg"),
        std::string("http://example.com/a.ogg"), std::string("lavfi://sine")}) {
    const LocalPath local = local_media_path(address);
    EXPECT_FALSE(local.ok()) << address;
    EXPECT_TRUE(local.path.empty()) << address;
  }
}

TEST(LocalMediaPath, MakesRelativePathsAbsolute) {
  media_test::MediaFolder folder;
  std::ofstream(folder.file("a.ogg")) << "x";
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.root());
  const LocalPath local = local_media_path("./a.ogg");
  // The working folder belongs to the whole process, so it is restored before the ASSERT, which
  // would leave the test on failure.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(local.ok()) << local.error;
  EXPECT_EQ(local.path, folder.file("a.ogg"));
}

}  // namespace
}  // namespace platform::media
