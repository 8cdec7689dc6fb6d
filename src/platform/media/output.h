#pragma once
// Where every media player of the process sends its sound. The application picks it once from its
// --audio-out flag ("device", "null" or "pcm:FILE") before it creates any player; tests pass an
// output of their own to the players they build.
//
// Null plays in real time and discards the sound; with `untimed` it plays as fast as it can, so
// state tests run in milliseconds. Pcm writes an exact WAV file of 16-bit samples (always as fast
// as it can for audio files). Rule for several players in Pcm mode: the first live player writes
// FILE itself, the next ones FILE with "-2", "-3", ... before the extension ("out.wav",
// "out-2.wav"); a number is free again once its player is gone. Each track a player loads gets a
// file of its own, so nothing a player played is lost: the first track writes the player's file,
// the n-th after it the same name with ".n" before the extension ("out.wav", "out.1.wav",
// "out.2.wav"; "out-2.wav", "out-2.1.wav"). Each player tells its current file through
// output_file().

#include <string>

namespace platform::media {

struct MediaOutput {
  enum class Kind { Device, Null, Pcm };

  Kind kind = Kind::Device;
  std::string pcm_file;  // Pcm only
  bool untimed = false;  // play as fast as possible (tests)

  // "device", "null" or "pcm:FILE"; throws std::invalid_argument for anything else.
  static MediaOutput parse(const std::string& text);
  std::string describe() const;
};

// The output that players use when none is given.
void set_default_output(const MediaOutput& output);
const MediaOutput& default_output();

// The name of the n-th live Pcm file (0 is the base name itself), as the rule above says.
std::string numbered_pcm_file(const std::string& base, int index);

// The file of a player's load number `load` (0 is the player's file itself), as the rule above says.
std::string pcm_file_of_load(const std::string& player_file, int load);

// Holds one numbered Pcm file name for the lifetime of a player.
class PcmFileClaim {
 public:
  explicit PcmFileClaim(const std::string& base);
  ~PcmFileClaim();
  PcmFileClaim(const PcmFileClaim&) = delete;
  PcmFileClaim& operator=(const PcmFileClaim&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string base_;
  int index_ = 0;
  std::string path_;
};

}  // namespace platform::media
