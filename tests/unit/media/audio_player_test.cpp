#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/media/audio_player.h"
#include "platform/media/media_news.h"
#include "unit/media/media_fixture.h"

namespace platform::media {
namespace {

using media_test::pump_until;

MediaOutput null_output(bool untimed) {
  MediaOutput output = MediaOutput::parse("null");
  output.untimed = untimed;
  return output;
}

bool load_and_wait(AudioPlayer& player, const std::string& url) {
  player.load(url);
  return pump_until([&] { player.pump(); }, [&] { return player.ready() || player.failed(); }) && player.ready();
}

// Pumps for a while with no condition, to let the core move on (or show that it does not).
void pump_for(AudioPlayer& player, int iterations) {
  pump_until([&] { player.pump(); }, [] { return false; }, iterations);
}

class AudioPlayerFormats : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { SKIP_WITHOUT_FFMPEG(); }
  std::string track() { return GetParam() == std::string("ogg") ? folder.sine_ogg() : folder.sine_mp3(); }
  media_test::MediaFolder folder;
};

TEST_P(AudioPlayerFormats, LoadsPausedWithItsLength) {
  AudioPlayer player(null_output(false));
  ASSERT_TRUE(load_and_wait(player, "file://" + track())) << player.error();
  EXPECT_NEAR(player.length(), 3.0, 0.1);
  EXPECT_FALSE(player.playing());
  pump_for(player, 20);
  EXPECT_NEAR(player.position(), 0.0, 0.01);  // mp3 decoders start a sample or so in
}

TEST_P(AudioPlayerFormats, PlaysInRealTimeAndPauseHoldsThePosition) {
  AudioPlayer player(null_output(false));
  ASSERT_TRUE(load_and_wait(player, "file://" + track())) << player.error();
  player.play();
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.position() > 0.3; }));
  EXPECT_TRUE(player.playing());

  player.pause();
  EXPECT_FALSE(player.playing());
  // Once the core has taken the pause the position stands still; playing on, it would move by
  // 0.2 s at least in the 40 pumps (each sleeps 5 ms or more). The core may still correct its
  // last reading by a few hundredths (its output's delay, larger on a loaded machine).
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.pause_taken(); }));
  const double held = player.position();
  pump_for(player, 40);
  EXPECT_NEAR(player.position(), held, 0.05);

  player.resume();
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.position() > held + 0.1; }));
  EXPECT_TRUE(player.playing());
}

TEST_P(AudioPlayerFormats, SeeksWhilePausedAndPlaysOnFromThere) {
  AudioPlayer player(null_output(false));
  ASSERT_TRUE(load_and_wait(player, track())) << player.error();
  player.seek(1.5);
  EXPECT_NEAR(player.position(), 1.5, 1e-9);
  pump_for(player, 30);
  EXPECT_NEAR(player.position(), 1.5, 0.05);

  player.play();
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.position() > 1.6; }));
  EXPECT_LT(player.position(), 2.5);
}

TEST_P(AudioPlayerFormats, FinishesAtItsLengthAndPlaysAgainFromTheStart) {
  AudioPlayer player(null_output(true));
  ASSERT_TRUE(load_and_wait(player, track())) << player.error();
  player.play();
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.finished(); }));
  EXPECT_FALSE(player.playing());
  EXPECT_EQ(player.position(), player.length());

  player.play();
  EXPECT_FALSE(player.finished());
  EXPECT_LT(player.position(), 0.5);
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.finished(); }));
}

INSTANTIATE_TEST_SUITE_P(Media, AudioPlayerFormats, ::testing::Values("ogg", "mp3"));

class AudioPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_FFMPEG(); }
  media_test::MediaFolder folder;
};

TEST_F(AudioPlayerTest, AMissingFileFailsAtOnce) {
  AudioPlayer player(null_output(true));
  player.load("file://" + folder.file("missing.ogg"));
  EXPECT_TRUE(player.failed());
  EXPECT_NE(player.error().find("missing.ogg"), std::string::npos) << player.error();
  EXPECT_FALSE(player.ready());
  player.play();
  EXPECT_FALSE(player.playing());
}

TEST_F(AudioPlayerTest, ABrokenFileFailsInsteadOfHanging) {
  std::ofstream(folder.file("broken.ogg")) << "this is no sound at all";
  AudioPlayer player(null_output(true));
  player.load(folder.file("broken.ogg"));
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.failed() || player.ready(); }));
  EXPECT_TRUE(player.failed());
  EXPECT_FALSE(player.error().empty());

  // The player stays usable for the next track.
  ASSERT_TRUE(load_and_wait(player, folder.sine_ogg())) << player.error();
}

TEST_F(AudioPlayerTest, ANewLoadReplacesTheTrackAndStopUnloads) {
  AudioPlayer player(null_output(true));
  player.load(folder.sine_ogg());
  ASSERT_TRUE(load_and_wait(player, folder.beep_ogg())) << player.error();
  pump_for(player, 20);
  EXPECT_NEAR(player.length(), 1.0, 0.05);

  player.stop();
  EXPECT_FALSE(player.ready());
  EXPECT_EQ(player.position(), 0.0);
  pump_for(player, 20);
  EXPECT_FALSE(player.ready());
}

// The frame loop sleeps until a core has news, so each step here waits for news alone: a load
// that stopped bringing it before the track was ready, or a play before the sound moved, would
// leave the screen a frame behind (and this loop at its bound).
TEST_F(AudioPlayerTest, ALoadAndAPlayBringNewsUntilTheSoundMoves) {
  AudioPlayer player(null_output(false));
  player.load(folder.sine_ogg());
  while (!player.ready() && !player.failed()) {
    ASSERT_TRUE(wait_for_media_news(10)) << "no news while the track loads";
    player.pump();
  }
  ASSERT_TRUE(player.ready()) << player.error();
  player.play();
  while (player.position() <= 0) {
    ASSERT_TRUE(wait_for_media_news(10)) << "no news before the sound moved";
    player.pump();
  }
}

TEST_F(AudioPlayerTest, VolumeIsClampedToTheUnitRange) {
  AudioPlayer player(null_output(true));
  EXPECT_EQ(player.volume(), 1.0f);
  for (const auto& [asked, kept] : {std::pair{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}}) {
    player.set_volume(asked);
    EXPECT_EQ(player.volume(), kept) << asked;
  }
}

TEST_F(AudioPlayerTest, LevelAndSpectrumFollowTheSound) {
  AudioPlayer player(null_output(false));
  std::vector<float> bands;
  player.spectrum(bands);
  ASSERT_EQ(bands.size(), 16u);
  for (float band : bands) EXPECT_EQ(band, 0.0f);

  ASSERT_TRUE(load_and_wait(player, folder.sine_ogg())) << player.error();
  player.play();
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.level() > 0; }));
  // ffmpeg's sine has an amplitude of 1/8.
  EXPECT_NEAR(player.level(), 0.125, 0.02);
  bands.assign(8, 0.0f);
  player.spectrum(bands);
  for (float band : bands) {
    EXPECT_GT(band, 0.0f);
    EXPECT_LE(band, 0.125f + 0.02f);
  }

  // The level follows the volume, and does so once only: the meter reads the sound before it.
  player.set_volume(0.5f);
  pump_for(player, 30);
  EXPECT_NEAR(player.level(), 0.0625, 0.01);
  player.pause();
  EXPECT_EQ(player.level(), 0.0f);
}

// What reaches the WAV file, per volume: ffmpeg's sine (amplitude 1/8) scaled by the volume.
TEST_F(AudioPlayerTest, PcmOutputWritesTheSoundScaledByTheVolume) {
  const double full_rms = media_test::sine_rms();
  for (const float volume : {1.0f, 0.5f, 0.0f}) {
    const std::string wav_file = folder.file("out-volume.wav");
    {
      AudioPlayer player(MediaOutput::parse("pcm:" + wav_file));
      EXPECT_EQ(player.output_file(), wav_file);
      player.set_volume(volume);
      ASSERT_TRUE(load_and_wait(player, folder.sine_ogg())) << player.error();
      player.play();
      ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.finished(); }));
    }  // the WAV header is complete once the player is gone
    const media_test::Wav wav = media_test::read_wav(wav_file);
    ASSERT_TRUE(wav.ok()) << volume;
    EXPECT_NEAR(wav.seconds(), 3.0, 0.1) << volume;
    EXPECT_NEAR(wav.rms(), full_rms * volume, full_rms * 0.05 + 1) << volume;
  }
}

// Each track a player loads keeps its own file: a later load never truncates what an earlier wrote.
TEST_F(AudioPlayerTest, EachLoadedTrackWritesItsOwnPcmFile) {
  const std::string wav_file = folder.file("road.wav");
  const struct {
    std::string track;
    std::string file;
    double seconds;
  } loads[] = {{folder.beep_ogg(), wav_file, 1.0},
               {folder.sine_ogg(), folder.file("road.1.wav"), 3.0},
               {folder.beep_ogg(), folder.file("road.2.wav"), 1.0}};
  {
    AudioPlayer player(MediaOutput::parse("pcm:" + wav_file));
    for (const auto& load : loads) {
      ASSERT_TRUE(load_and_wait(player, load.track)) << player.error();
      EXPECT_EQ(player.output_file(), load.file);
      player.play();
      ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.finished(); })) << load.file;
    }
  }
  for (const auto& load : loads) {
    const media_test::Wav wav = media_test::read_wav(load.file);
    ASSERT_TRUE(wav.ok()) << load.file;
    EXPECT_NEAR(wav.seconds(), load.seconds, 0.1) << load.file;
    EXPECT_NEAR(wav.rms(), media_test::sine_rms(), media_test::sine_rms() * 0.05 + 1) << load.file;
  }
}

TEST_F(AudioPlayerTest, SeveralPcmPlayersWriteSeparateFiles) {
  const std::string wav_file = folder.file("shared.wav");
  AudioPlayer first(MediaOutput::parse("pcm:" + wav_file));
  AudioPlayer second(MediaOutput::parse("pcm:" + wav_file));
  EXPECT_EQ(first.output_file(), wav_file);
  EXPECT_EQ(second.output_file(), folder.file("shared-2.wav"));
}

}  // namespace
}  // namespace platform::media
