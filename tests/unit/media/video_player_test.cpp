#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/media/movie_player.h"
#include "platform/media/video_player.h"
#include "unit/media/media_fixture.h"

namespace platform::media {
namespace {

using media_test::pump_until;

MediaOutput untimed_null() {
  MediaOutput output = MediaOutput::parse("null");
  output.untimed = true;
  return output;
}

int distinct_colours(const std::vector<std::uint8_t>& rgba) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    colours.insert(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
  return static_cast<int>(colours.size());
}

// Mean of R + G + B over the columns [x0, x1) of the whole height.
double strip_brightness(const std::vector<std::uint8_t>& rgba, int width, int x0, int x1) {
  const int height = static_cast<int>(rgba.size() / 4 / width);
  double sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) sum += rgba[(std::size_t(y) * width + x) * 4 + c];
  return sum / (double(height) * (x1 - x0));
}

const std::uint8_t* pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  return rgba.data() + (std::size_t(y) * width + x) * 4;
}

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_FFMPEG(); }

  bool prepare(VideoPlayer& player) {
    player.prepare("file://" + folder.video_mp4());
    return pump_until([&] { player.pump(); }, [&] { return player.prepared() || player.failed(); }) &&
           player.prepared();
  }

  // Until a picture of the video is drawn (the first draw at a new size may come before it).
  bool draw(VideoPlayer& player, int width, int height) {
    return pump_until([&] { player.pump(); },
                      [&] { return player.render_frame(width, height, frame) && distinct_colours(frame) > 10; });
  }

  // The widget layer draws every frame; the core waits for that while playing.
  template <class Player>
  bool play_until(Player& player, std::function<bool()> done) {
    return pump_until(
        [&] {
          player.pump();
          player.render_frame(160, 120, frame);
        },
        done);
  }

  media_test::MediaFolder folder;
  std::vector<std::uint8_t> frame;
};

TEST_F(VideoPlayerTest, PreparesPausedWithLengthAndFrameCount) {
  VideoPlayer player(untimed_null());
  ASSERT_TRUE(prepare(player)) << player.error();
  EXPECT_NEAR(player.length(), 2.0, 0.1);
  EXPECT_NEAR(static_cast<double>(player.frame_count()), 50, 3);
  EXPECT_FALSE(player.playing());
  EXPECT_EQ(player.time(), 0.0);
}

TEST_F(VideoPlayerTest, DrawsTheFramesItPlaysToTheEnd) {
  VideoPlayer player(untimed_null());
  ASSERT_TRUE(prepare(player)) << player.error();
  player.play();
  int drawn = 0;
  ASSERT_TRUE(pump_until(
      [&] {
        player.pump();
        if (player.render_frame(160, 120, frame)) ++drawn;
      },
      [&] { return player.finished(); }));
  EXPECT_GT(drawn, 1);
  ASSERT_EQ(frame.size(), 160u * 120u * 4u);
  EXPECT_GT(distinct_colours(frame), 10);
  EXPECT_EQ(pixel(frame, 160, 80, 60)[3], 255);
  EXPECT_NEAR(static_cast<double>(player.frame()), static_cast<double>(player.frame_count()), 3);
  EXPECT_EQ(player.time(), player.length());

  // Played to its end, it still reads as playing; a seek back plays on from there.
  EXPECT_TRUE(player.playing() || player.finished());
  player.set_time(0.5);
  ASSERT_TRUE(play_until(player, [&] { return !player.finished(); }));
  EXPECT_TRUE(play_until(player, [&] { return player.time() > 0.7 || player.finished(); })) << player.time();
}

TEST_F(VideoPlayerTest, RedrawsOnlyForANewFrameOrANewSize) {
  VideoPlayer player(untimed_null());
  ASSERT_TRUE(prepare(player)) << player.error();
  ASSERT_TRUE(draw(player, 160, 120));
  // Paused: the picture stands still, so nothing new to draw at the same size.
  pump_until([&] { player.pump(); }, [&] { return player.render_frame(160, 120, frame) && false; }, 10);
  EXPECT_FALSE(player.render_frame(160, 120, frame));
  EXPECT_TRUE(player.render_frame(80, 60, frame));
  EXPECT_EQ(frame.size(), 80u * 60u * 4u);
}

// On a surface twice as wide as the 4:3 picture, fitting leaves a black bar of 80 columns on
// each side; filling puts the picture there.
TEST_F(VideoPlayerTest, ScalingFitsWithBarsOrFillsTheSurface) {
  VideoPlayer player(untimed_null());
  ASSERT_TRUE(prepare(player)) << player.error();
  ASSERT_TRUE(draw(player, 320, 120));
  EXPECT_EQ(strip_brightness(frame, 320, 0, 80), 0.0);
  EXPECT_GT(strip_brightness(frame, 320, 80, 240), 100.0);

  player.set_scaling(Scaling::Fill);
  EXPECT_TRUE(pump_until([&] { player.pump(); },
                         [&] { return player.render_frame(320, 120, frame) && strip_brightness(frame, 320, 0, 80) > 100; }));
}

TEST_F(VideoPlayerTest, SetTimeMovesToThatFrame) {
  VideoPlayer player(untimed_null());
  ASSERT_TRUE(prepare(player)) << player.error();
  player.set_time(1.0);
  EXPECT_EQ(player.time(), 1.0);
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.frame() >= 24; }));
  EXPECT_NEAR(static_cast<double>(player.frame()), 25, 2);
  EXPECT_NEAR(player.time(), 1.0, 0.05);
  player.set_time(99);
  EXPECT_EQ(player.time(), player.length());
}

TEST_F(VideoPlayerTest, StopUnloadsAndPlayPreparesAgain) {
  VideoPlayer player(untimed_null());
  ASSERT_TRUE(prepare(player)) << player.error();
  player.stop();
  EXPECT_FALSE(player.prepared());
  player.play();
  // Nobody draws here: the player must not wait for its frames to be drawn (a stall of ~0.2 s
  // per frame would take 10 s for these 50 frames; untimed, the whole video takes well under 2 s).
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.finished(); }, 400));
}

TEST_F(VideoPlayerTest, AMissingFileFails) {
  VideoPlayer player(untimed_null());
  player.prepare(folder.file("missing.mp4"));
  EXPECT_TRUE(player.failed());
  EXPECT_FALSE(player.prepared());
  EXPECT_FALSE(player.render_frame(0, 0, frame));
}

TEST_F(VideoPlayerTest, TheMoviePlayerStartsByItselfAndCloses) {
  MoviePlayer movie(untimed_null());
  EXPECT_FALSE(movie.render_frame(64, 36, frame));
  movie.open(folder.video_mp4());
  EXPECT_TRUE(movie.is_open());
  ASSERT_TRUE(play_until(movie, [&] { return movie.finished(); })) << movie.error();
  // Filling a 16:9 screen with a 4:3 picture: the picture covers where fitting leaves bars.
  ASSERT_TRUE(pump_until([&] { movie.pump(); }, [&] { return movie.render_frame(64, 36, frame); }));
  EXPECT_GT(strip_brightness(frame, 64, 0, 8), 100.0);

  movie.toggle_pause();  // at the end: plays again from the start
  EXPECT_FALSE(movie.finished());
  movie.toggle_pause();
  EXPECT_FALSE(movie.playing());
  movie.close();
  EXPECT_FALSE(movie.is_open());
  EXPECT_FALSE(movie.render_frame(64, 36, frame));
}

}  // namespace
}  // namespace platform::media
