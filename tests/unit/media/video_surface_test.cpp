// The video surface component in a live scene: it draws the pictures of its video into its
// object's RawImage at the object's size on screen, reports how far playback is (by frames, or
// by time where the frame count is unknown), keeps a volume set before the file and reports a
// file it cannot open.

#include <set>

#include "platform/media/video_surface.h"
#include "platform/widgets/image.h"
#include "unit/media/media_fixture.h"
#include "unit/scene/engine_fixture.h"

namespace {

using media_test::pump_until;
using platform::media::VideoSurface;

platform::media::MediaOutput untimed_null() {
  auto output = platform::media::MediaOutput::parse("null");
  output.untimed = true;
  return output;
}

// Packs red, green and blue into one 24-bit key and leaves alpha out, so (255, 0, 0) counts as
// 0xff0000 whatever its opacity. An empty picture gives 0, and an incomplete last pixel is not
// read.
int distinct_colours(const platform::Picture& p) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    colours.insert(std::uint32_t(p.rgba[i]) << 16 | std::uint32_t(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
  return static_cast<int>(colours.size());
}

class VideoSurfaceTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_FFMPEG();
    scene("Tela", R"({"objects": [{"name": "GoVideo", "rect": {"anchor": "top-left", "size": [320, 180]},
        "components": [{"type": "RawImage"}, {"type": "VideoSurface"}]}]})");
    start<VideoSurface>();
    load("Tela");
    // Set here, before a test prepares a file, so that playback does not have to take the video's
    // real length.
    surface().set_output(untimed_null());
  }

  VideoSurface& surface() { return get<VideoSurface>("GoVideo"); }
  const platform::TextureRef& texture() { return get<platform::RawImage>("GoVideo").texture(); }
  bool frames_until(const std::function<bool()>& done) { return pump_until([&] { engine().frame(); }, done); }
  // Waits for either outcome, so that a file that cannot be opened ends the wait as soon as it is
  // reported; the result is true only when the video is prepared.
  bool prepare(const std::string& path) {
    surface().prepare(path);
    return frames_until([&] { return surface().prepared() || surface().failed(); }) && surface().prepared();
  }

  media_test::MediaFolder folder;
};

TEST_F(VideoSurfaceTest, DrawsItsVideoAtTheObjectsSizeAndReportsProgressByFrames) {
  surface().set_volume(0.25f);
  ASSERT_TRUE(prepare("file://" + folder.video_mp4()));
  EXPECT_NEAR(surface().length(), 2.0, 0.05);
  EXPECT_EQ(surface().frame_count(), 50);
  EXPECT_FLOAT_EQ(surface().volume(), 0.25f);
  EXPECT_DOUBLE_EQ(surface().progress(), 0);

  surface().play();
  // The texture can still be empty in the first frames, so it is tested before its picture is
  // read. More than ten colours tells a picture of the video from a plain background.
  ASSERT_TRUE(frames_until([&] { return texture() && distinct_colours(texture()->picture()) > 10; }));
  EXPECT_EQ(texture()->width(), 320);
  EXPECT_EQ(texture()->height(), 180);
  // A copy, since the comparison below needs these pixels after later frames have been drawn.
  const std::vector<std::uint8_t> early = texture()->picture().rgba;
  ASSERT_TRUE(frames_until([&] { return surface().progress() > 0.5; }));
  EXPECT_NE(texture()->picture().rgba, early) << "the picture moves with the video";
  // With 50 frames, frame 30 gives 0.6; the cast to double keeps the division from being done in
  // integers.
  EXPECT_NEAR(surface().progress(), double(surface().frame()) / surface().frame_count(), 1e-9);
  EXPECT_GT(surface().pictures_shown(), 1);
  ASSERT_TRUE(frames_until([&] { return !surface().playing(); }));
  EXPECT_DOUBLE_EQ(surface().progress(), 1.0);
}

TEST_F(VideoSurfaceTest, WithoutAFrameCountProgressIsTimeOverLength) {
  // A sound has no pictures, so there is no frame count to measure against and progress has to
  // come from the time.
  ASSERT_TRUE(prepare(folder.sine_ogg()));
  EXPECT_LE(surface().frame_count(), 0);
  surface().set_time(1.5);
  // Waits for a little less than the 1.5 asked for, so a seek that lands slightly early still
  // passes.
  ASSERT_TRUE(frames_until([&] { return surface().time() > 1.4; }));
  EXPECT_NEAR(surface().progress(), surface().time() / surface().length(), 1e-9);
  // The sine is about three seconds long, so 1.5 s is half of it.
  EXPECT_NEAR(surface().progress(), 0.5, 0.05);
}

TEST_F(VideoSurfaceTest, AFileItCannotOpenIsReportedAndDrawsNothing) {
  const std::string corrupt = folder.file("corrupt.mp4");
  // This file exists and can be read but holds no media, so it fails on its content, where the
  // missing one fails on its path.
  engine_test::write_file(corrupt, std::string(4096, 'x'));
  for (const std::string& path : {folder.file("missing.mp4"), corrupt}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(prepare(path));
    EXPECT_TRUE(surface().failed());
    EXPECT_FALSE(surface().error().empty());
    // Playing after a failure must start nothing; the frame that follows gives the component its
    // chance to draw before the texture is checked.
    surface().play();
    engine().frame();
    EXPECT_FALSE(surface().playing());
    EXPECT_DOUBLE_EQ(surface().progress(), 0);
    EXPECT_FALSE(texture());
  }
}

}  // namespace
