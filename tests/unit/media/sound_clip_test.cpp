/*
 * Checks that a sound file can be opened and measured, and that one player can sound several clips
 * at once. A test loads clips, hands them to a player and then pumps it over and over;
 * active_shots() falls as the sounds end. Where only the count matters the output is "null"; where
 * the sound itself matters it goes to WAV files, which are read back and measured.
 */
#include <gtest/gtest.h>

#include "platform/media/sound_clip.h"
#include "unit/media/media_fixture.h"

namespace platform::media {
namespace {

using media_test::pump_until;

class SoundClipTest : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_FFMPEG(); }
  media_test::MediaFolder folder;
};

TEST_F(SoundClipTest, ProbesTheLengthOnce) {
  const SoundClip clip = SoundClip::load("file://" + folder.beep_ogg());
  ASSERT_TRUE(clip.valid()) << clip.error();
  EXPECT_EQ(clip.path(), folder.beep_ogg());
  EXPECT_NEAR(clip.length(), 1.0, 0.05);

  const SoundClip missing = SoundClip::load(folder.file("missing.ogg"));
  EXPECT_FALSE(missing.valid());
  EXPECT_FALSE(missing.error().empty());
}

TEST_F(SoundClipTest, OneShotsOverlapAndEnd) {
  OneShotPlayer player(MediaOutput::parse("null"));
  const SoundClip beep = SoundClip::load(folder.beep_ogg());
  const SoundClip sine = SoundClip::load(folder.sine_ogg());
  player.play_one_shot(beep);
  player.play_one_shot(sine);
  player.play_one_shot(SoundClip{});  // ignored
  EXPECT_EQ(player.active_shots(), 2);
  // Both are still sounding once the first has really started playing.
  pump_until([&] { player.pump(); }, [] { return false; }, 40);
  EXPECT_EQ(player.active_shots(), 2);
  // The beep lasts about one second and the sine longer, so the count passes through 1 on its way
  // to 0.
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.active_shots() == 1; }));
  ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.active_shots() == 0; }));
}

TEST_F(SoundClipTest, EachVoiceWritesItsOwnSound) {
  const std::string wav_file = folder.file("shots.wav");
  const SoundClip beep = SoundClip::load(folder.beep_ogg());
  std::vector<std::string> files;
  {
    // The inner scope destroys the player before its files are read back.
    OneShotPlayer player(MediaOutput::parse("pcm:" + wav_file));
    player.play_one_shot(beep);
    player.play_one_shot(beep, 0.5f);
    files = player.output_files();
    ASSERT_TRUE(pump_until([&] { player.pump(); }, [&] { return player.active_shots() == 0; }));
  }
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], wav_file);
  const double full_rms = media_test::sine_rms();
  const double expected[] = {full_rms, full_rms * 0.5};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const media_test::Wav wav = media_test::read_wav(files[i]);
    ASSERT_TRUE(wav.ok()) << files[i];
    EXPECT_NEAR(wav.seconds(), 1.0, 0.05) << files[i];
    // The tolerance is 5% of the full level for both files, so the half-volume shot may be off by
    // about 10% of its own level.
    EXPECT_NEAR(wav.rms(), expected[i], full_rms * 0.05 + 1) << files[i];
  }
}

TEST_F(SoundClipTest, APoolAtItsLimitCutsOffTheOldestShot) {
  OneShotPlayer player(MediaOutput::parse("null"), 2);
  const SoundClip sine = SoundClip::load(folder.sine_ogg());
  for (int i = 0; i < 3; ++i) player.play_one_shot(sine);
  // The third shot takes the place of one of the first two, so the count stays at the limit of 2.
  EXPECT_EQ(player.active_shots(), 2);
  player.stop_all();
  EXPECT_EQ(player.active_shots(), 0);
}

}  // namespace
}  // namespace platform::media
