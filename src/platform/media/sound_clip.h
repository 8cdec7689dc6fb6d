#pragma once
// Short sounds of the tween components. A SoundClip is a local sound file whose length is probed
// once when it is loaded (a paused look at the file on a throw-away core: about 20 ms, on the
// calling thread). A OneShotPlayer plays clips once each, overlapping: every shot gets a voice (a
// libmpv core of its own) from a small pool that grows up to max_voices; when all are busy the
// oldest shot is cut off. Call pump() once per frame so voices come free again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/output.h"

namespace platform::media {

class MpvCore;

class SoundClip {
 public:
  SoundClip() = default;
  // A plain path or a "file://" address; a missing or unplayable file gives an invalid clip.
  static SoundClip load(const std::string& path);

  bool valid() const { return error_.empty() && !path_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }  // absolute
  double length() const { return length_; }          // seconds

 private:
  std::string path_;
  std::string error_;
  double length_ = 0;
};

class OneShotPlayer {
 public:
  explicit OneShotPlayer(const MediaOutput& output = default_output(), int max_voices = 4);
  ~OneShotPlayer();
  OneShotPlayer(const OneShotPlayer&) = delete;
  OneShotPlayer& operator=(const OneShotPlayer&) = delete;

  // Plays the clip once at volume() * volume_scale, beside whatever is still sounding.
  void play_one_shot(const SoundClip& clip, float volume_scale = 1.0f);
  void stop_all();
  int active_shots() const;  // shots started and not yet ended

  void set_volume(float volume);  // 0..1, applies to the shots already sounding too
  float volume() const { return volume_; }

  void pump();
  std::vector<std::string> output_files() const;  // one WAV per voice in Pcm mode

 private:
  struct Voice;
  Voice& free_or_oldest_voice();

  MediaOutput output_;
  int max_voices_;
  float volume_ = 1;
  std::uint64_t shots_started_ = 0;
  std::vector<std::unique_ptr<Voice>> voices_;
};

}  // namespace platform::media
