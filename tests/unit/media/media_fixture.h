#pragma once
// Shared by the media tests: sample media made with ffmpeg in a fresh temporary folder, a WAV
// reader for Pcm output, and a pump loop bounded by iterations rather than by time.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/folder/temp_folder.h"

namespace media_test {

// A temporary folder with generated media, removed at the end of the test.
class MediaFolder {
 public:
  MediaFolder();
  ~MediaFolder();
  MediaFolder(const MediaFolder&) = delete;
  MediaFolder& operator=(const MediaFolder&) = delete;

  static bool ffmpeg_available();

  const std::filesystem::path& root() const { return root_; }
  std::string file(const std::string& name) const { return (root_ / name).string(); }

  // Each made on first use: a 440 Hz sine of 3 s at ffmpeg's amplitude of 1/8.
  std::string sine_ogg();
  std::string sine_mp3();
  std::string beep_ogg();  // 880 Hz, 1 s
  std::string video_mp4();  // 160 x 120 test pattern, 25 frames/s, 2 s, with a sine track
  // A moving 320 x 240 test pattern of `seconds` at 25 frames/s with a 440 Hz tone, in H.264.
  std::string video_clip(const std::string& name, int seconds);

 private:
  std::string make(const std::string& name, const std::string& ffmpeg_arguments);
  test_support::TempFolder folder_;
  std::filesystem::path root_;
};

struct Wav {
  int channels = 0;
  int sample_rate = 0;
  std::vector<std::int16_t> samples;  // interleaved
  bool ok() const { return channels > 0 && sample_rate > 0; }
  double seconds() const { return ok() ? double(samples.size()) / channels / sample_rate : 0; }
  double rms() const;
};

// The RMS of the sample sines in 16-bit samples: ffmpeg's amplitude of 1/8, scaled by a volume.
inline double sine_rms(double volume = 1.0) { return volume * 32767.0 / 8 / std::sqrt(2.0); }

// Reads a 16-bit PCM WAV (plain or extensible format tag).
Wav read_wav(const std::string& path);

// Calls step() until done() holds, sleeping a little between calls; false if it never did.
template <class Step, class Done>
bool pump_until(Step step, Done done, int max_iterations = 2000) {
  for (int i = 0; i < max_iterations; ++i) {
    step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace media_test

#define SKIP_WITHOUT_FFMPEG()                                                      \
  do {                                                                             \
    if (!media_test::MediaFolder::ffmpeg_available())                              \
      GTEST_SKIP() << "ffmpeg is not installed; the media tests need it for samples"; \
  } while (0)
