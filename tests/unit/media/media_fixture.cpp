/*
 * Makes the sample media of the tests by running ffmpeg through the shell, and reads back the WAV
 * files that players write. The sample methods go through make, which builds a file on first
 * request and reuses it while the folder lives. read_wav walks the chunks of a file into a Wav,
 * whose rms the tests compare with the expected loudness.
 */
#include "unit/media/media_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

namespace media_test {

MediaFolder::MediaFolder() : root_(folder_.path()) {}

MediaFolder::~MediaFolder() = default;

bool MediaFolder::ffmpeg_available() {
  // Being static, the result is found once per process and shared by the tests.
  static const bool available = std::system("ffmpeg -version >/dev/null 2>&1") == 0;
  return available;
}

std::string MediaFolder::make(const std::string& name, const std::string& ffmpeg_arguments) {
  const std::string path = file(name);
  // Files are known by name alone: asking video_clip for the same name with another length returns
  // the first clip.
  if (std::filesystem::exists(path)) return path;
  const std::string command = "ffmpeg -nostdin -v error -y " + ffmpeg_arguments + " '" + path + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg failed: " + command);
  return path;
}

std::string MediaFolder::sine_ogg() { return make("sine.ogg", "-f lavfi -i sine=frequency=440:duration=3"); }

std::string MediaFolder::sine_mp3() { return make("sine.mp3", "-f lavfi -i sine=frequency=440:duration=3"); }

std::string MediaFolder::beep_ogg() { return make("beep.ogg", "-f lavfi -i sine=frequency=880:duration=1"); }

std::string MediaFolder::video_mp4() {
  // The tone lasts 5 s but -shortest ends the file with the 2 s picture.
  return make("video.mp4",
              "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=frequency=440:duration=5 "
              "-shortest -pix_fmt yuv420p");
}

std::string MediaFolder::video_clip(const std::string& name, int seconds) {
  const std::string d = std::to_string(seconds);
  return make(name, "-f lavfi -i testsrc=size=320x240:rate=25:duration=" + d + " -f lavfi -i sine=frequency=440:duration=" +
                        d + " -shortest -c:v libx264 -preset ultrafast -pix_fmt yuv420p");
}

double Wav::rms() const {
  if (samples.empty()) return 0;
  double sum = 0;
  for (const auto sample : samples) sum += double(sample) * sample;
  return std::sqrt(sum / samples.size());
}

namespace {

std::uint32_t u32(const char* p) {
  // Each byte passes through an unsigned type so that a negative char does not spread its sign;
  // the top one is widened before its shift, which could overflow an int.
  return std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8 | std::uint8_t(p[2]) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

std::uint16_t u16(const char* p) { return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8); }

}  // namespace

Wav read_wav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav wav;
  // A file that cannot be opened reads as empty and ends here, with a Wav whose ok() is false.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wav;
  int bits = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = u32(bytes.data() + at + 4);
    const char* body = bytes.data() + at + 8;
    // A chunk may claim more bytes than the file holds, so copying stops at the end of the file.
    const std::size_t available = std::min(size, bytes.size() - at - 8);
    if (id == "fmt " && available >= 16) {
      wav.channels = u16(body + 2);
      wav.sample_rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
    } else if (id == "data" && bits == 16) {
      wav.samples.resize(available / 2);
      std::memcpy(wav.samples.data(), body, wav.samples.size() * 2);
    }
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  // Without a 16-bit format chunk, anything gathered is dropped, so ok() turns false.
  if (bits != 16) wav = Wav{};
  return wav;
}

}  // namespace media_test
