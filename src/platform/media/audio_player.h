#pragma once
// The audio player of the screens: one track at a time on its own libmpv core. A track loads
// paused; play() starts it once ready() (or right away: it then starts as soon as it is loaded).
// At the end it holds: finished() is true and position() reads the length. Call pump() once per
// frame; every reading reflects the events drained by the last pump.
//
// Also measures the loudness of what it plays (an "astats" filter in the core), so spectrum() can
// drive decorative bars: the overall level is real, the spread over the bands is made up.

#include <memory>
#include <string>
#include <vector>

#include "platform/media/output.h"

namespace platform::media {

class MpvCore;

class AudioPlayer {
 public:
  explicit AudioPlayer(const MediaOutput& output = default_output());
  // Opens the media library and starts a core for the default output on a worker thread, so the
  // first player only loads its file. Call once the first frame is on screen; later calls do nothing.
  static void warm_up();
  // At the end of the process, before main returns and once every player is gone: waits for the
  // worker warm_up() started and destroys the kept core, so that no core's threads outlive main.
  // Nothing is made or kept after it.
  static void cool_down();
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // "file:///folder/track.ogg" (scheme in any case) or a plain path. A missing file fails at once.
  void load(const std::string& url);
  bool ready() const;  // loaded and length known
  bool failed() const;
  const std::string& error() const;

  double length() const;    // seconds, 0 until ready
  double position() const;  // seconds

  void play();  // from the start again when finished
  void pause();
  void resume();
  void stop();  // unloads the track
  void seek(double seconds);
  bool playing() const;
  bool finished() const;
  // The core has taken the last pause: from here on its position stands still.
  bool pause_taken() const;

  // The tempo, the pitch kept (libmpv's scaletempo): 2 plays twice as fast at the same pitch.
  // Positions and the length stay in media time. It holds for every later load as well. A change
  // on a loaded track is heard at once: the sound already queued in the output at the old tempo
  // is dropped by an exact seek to the position.
  void set_speed(double factor);  // clamped to 0.25 .. 4
  double speed() const { return speed_; }

  // Plays a..b (media seconds, either order) over and over, joined without a gap, until cleared.
  // Standing at b, it goes to a at once. A load clears it: a loop belongs to its track.
  void set_loop(double a, double b);
  void clear_loop();
  bool looping() const { return looping_; }
  double loop_start() const { return loop_start_; }  // while looping
  double loop_end() const { return loop_end_; }

  void set_volume(float volume);  // 0 silent .. 1 full amplitude, clamped
  float volume() const { return volume_; }

  // Loudness of the sound now leaving the player, 0..1 (1: a full-scale sine), 0 unless playing.
  float level() const;
  // Fills bands (16 if empty) with bar heights 0..1 that follow level().
  void spectrum(std::vector<float>& bands) const;

  void pump();
  const std::string& output_file() const;  // the WAV file in Pcm mode

 private:
  MediaOutput output_;
  std::unique_ptr<MpvCore> core_;
  float volume_ = 1;
  double speed_ = 1;
  bool looping_ = false;
  double loop_start_ = 0, loop_end_ = 0;
  double measured_rms_ = 0;  // linear, before the volume
};

}  // namespace platform::media
