// The application's sound player: real clips on libmpv with the null output.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/media/output.h"
#include "platform/scene/engine.h"
#include "support/folder/temp_folder.h"
#include "ui/sound_source.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// The default media output is shared by the process, so the constructor saves it before choosing
// the null, untimed one and the destructor puts it back for later tests.
class MediaSoundTest : public testing::Test {
 protected:
  MediaSoundTest() : saved_(platform::media::default_output()) {
    fs::create_directories(root_ / "sons");
    platform::media::MediaOutput out;
    out.kind = platform::media::MediaOutput::Kind::Null;
    out.untimed = true;
    platform::media::set_default_output(out);
  }
  ~MediaSoundTest() override {
    platform::media::set_default_output(saved_);
  }
  // Synthesizes a sine tone under the temporary folder; true only when the command exits with
  // status 0.
  bool make_clip(const std::string& name, double seconds) {
    std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=660:duration=" +
                      std::to_string(seconds) + " '" + (root_ / name).string() + "'";
    return std::system(cmd.c_str()) == 0;
  }

  // Declaration order matters: root_ is initialised from folder_, and both are ready when the
  // constructor body creates "sons".
  platform::media::MediaOutput saved_;
  test_support::TempFolder folder_;
  fs::path root_ = folder_.path();
};

TEST_F(MediaSoundTest, ClipsBelowTheAssetsFolderAreMeasuredAndPlayed) {
  if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  ASSERT_TRUE(make_clip("sons/durante.ogg", 3));
  auto source = make_sound_source(root_.string());
  EXPECT_NEAR(source->length("sons/durante.ogg"), 3, 0.05);
  // An absolute path gives the same length as one relative to the assets folder, and a missing
  // clip measures 0.
  EXPECT_NEAR(source->length((root_ / "sons/durante.ogg").string()), 3, 0.05);
  EXPECT_EQ(source->length("sons/nenhum.ogg"), 0);
  source->play_once("sons/durante.ogg");
  source->play_once("sons/nenhum.ogg");  // a missing clip is logged and skipped
  source->pump();
}

}  // namespace
}  // namespace ui
