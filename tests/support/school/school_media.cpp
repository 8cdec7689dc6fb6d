/*
 * Makes the sample media and the certificate on the first call of media_pool() and hands the same
 * paths to later callers. The Pool constructor does all the work, trying ffmpeg first and writing
 * placeholder bytes when that fails. Callers should copy the files, not change them, since they
 * are shared.
 */
#include "school/school_media.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "school-server/certificate.h"
#include "world/test_world.h"

namespace school_fixture::detail {

namespace fs = std::filesystem;

namespace {

// Success takes a zero exit status and a file that is not empty. The arguments reach the shell as
// they stand; only the output path is quoted.
bool run_ffmpeg(const std::string& arguments, const fs::path& output) {
  std::string command = "ffmpeg -nostdin -y -loglevel error " + arguments + " '" + output.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 && fs::exists(output) && fs::file_size(output) > 0;
}

void write_bytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Pool {
  test_support::TempFolder dir;
  MediaPool media;

  Pool() {
    fs::path root = dir.path();
    media.ogg = root / "tone.ogg";
    media.mp3 = root / "tone.mp3";
    media.mp4 = root / "clip.mp4";
    media.jpg = root / "cover.jpg";
    media.tls_folder = root / "tls";
    const std::string tone = "-f lavfi -i sine=frequency=440:duration=1";
    media.playable = run_ffmpeg(tone + " -c:a libvorbis", media.ogg) &&
                     run_ffmpeg(tone + " -c:a libmp3lame -b:a 32k", media.mp3) &&
                     run_ffmpeg("-f lavfi -i testsrc=size=160x120:rate=25:duration=1 " + tone +
                                    " -shortest -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac",
                                media.mp4) &&
                     run_ffmpeg("-f lavfi -i color=c=0xED2139:size=120x160 -frames:v 1", media.jpg);
    if (!media.playable) {
      write_bytes(media.ogg, "OggS stand-in track");
      write_bytes(media.mp3, "ID3 stand-in track");
      write_bytes(media.mp4, "stand-in video");
      write_bytes(media.jpg, "\xFF\xD8\xFF\xE0 stand-in cover \xFF\xD9");
    }
    std::string error;
    if (!school_server::make_certificate(media.tls_folder, &error))
      throw std::runtime_error("school fixture: no certificate: " + error);
  }
};

}  // namespace

const MediaPool& media_pool() {
  // If the constructor throws, the static stays unset and the next call tries again.
  static const std::unique_ptr<Pool> pool = std::make_unique<Pool>();
  return pool->media;
}

}  // namespace school_fixture::detail
