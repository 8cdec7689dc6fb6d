#pragma once
// One libmpv player core driven from the interface thread; the players of this folder are built
// on it. Everything is asynchronous: commands and property writes are queued, and the state comes
// back as observed property changes that pump() drains. The interface thread therefore never waits
// on the core, which the software render path requires (a thread that renders must not block on
// the core, or each frame stalls for mpv's 200 ms dead-lock timeout), and audio costs nothing more.
//
// Needs libmpv 0.35 or later. One thread owns a core; it is neither copied nor moved.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/media/output.h"

struct mpv_handle;
struct mpv_event;
struct mpv_event_property;

namespace platform::media {

struct CoreOptions {
  MediaOutput output;
  bool video = false;        // decode video for the render path; audio only otherwise
  bool keep_open = true;     // hold the position (and last frame) at the end instead of unloading
  std::string audio_filter;  // mpv's "af" option, empty for none
};

struct PlaybackState {
  enum class Phase { Idle, Loading, Loaded, Failed };
  Phase phase = Phase::Idle;
  std::string error;
  double duration = 0;  // seconds, 0 until known
  double position = 0;  // seconds
  bool paused = true;   // as last asked; the core follows
  bool core_paused = true;  // as the core last reported: once it says paused, playback stands still
  bool eof = false;     // the end was reached
  std::int64_t frame_count = -1;
  double frame_rate = 0;  // frames per second of the video track, 0 unknown
};

class MpvCore {
 public:
  explicit MpvCore(const CoreOptions& options);
  ~MpvCore();
  MpvCore(const MpvCore&) = delete;
  MpvCore& operator=(const MpvCore&) = delete;

  bool valid() const { return handle_ != nullptr; }
  mpv_handle* handle() const { return handle_; }
  // "" unless the output is Pcm: the WAV file of the latest load (before any, of the first).
  const std::string& output_file() const { return pcm_file_; }

  // Opens a local file by absolute path (see media_path.h), paused or playing.
  void load(const std::string& absolute_path, bool paused);
  // Marks a load as failed before it reaches the core (bad address, missing file).
  void fail(const std::string& error);
  void unload();
  void set_paused(bool paused);
  void seek(double seconds);
  // The core stands at this position, loaded and not yet moving (as last reported), with no seek
  // on its way: a seek there would change nothing.
  bool stands_at(double seconds) const;
  void set_volume(float volume);  // linear amplitude 0..1
  void set_property(const char* name, double value);

  // Further observed properties; their changes reach on_property with the id given here.
  static constexpr std::uint64_t first_extra_id = 100;
  void observe(std::uint64_t id, const char* name, int format);
  std::function<void(std::uint64_t id, const mpv_event_property& property)> on_property;

  // Drains the queued events. A timeout above 0 waits that long for the first one.
  void pump(double timeout_seconds = 0);
  const PlaybackState& state() const { return state_; }

 private:
  void apply_options(const CoreOptions& options);
  void reset_state();
  void handle_event(const mpv_event& event);
  void handle_reply(const mpv_event& event);
  void handle_end(const mpv_event& event);
  void handle_duration_reply(const mpv_event& event);
  void handle_property(std::uint64_t id, const mpv_event_property& property);
  bool current_file_is_ours() const;

  mpv_handle* handle_ = nullptr;
  std::unique_ptr<PcmFileClaim> pcm_claim_;
  std::string pcm_file_;
  int pcm_loads_ = 0;
  // Whether the screens wait for news of this core (media_news.h): a load, or a play or seek
  // not yet seen moving. Kept up to date on the interface thread after each change and drain.
  bool awaited() const;
  void follow_awaited();

 public:
  // Shared with libmpv's wake-up callback.
  struct Wakeup {
    std::atomic<bool> pending = true;   // events wait to be drained
    std::atomic<bool> awaited = false;  // a wake-up is news for the frame loop
  };

 private:
  Wakeup wakeup_;
  double asked_at_ = 0;      // the position when playing or a seek was asked for
  bool moved_since_ask_ = true;
  PlaybackState state_;
  std::uint64_t load_generation_ = 0;
  std::uint64_t seek_generation_ = 0;
  bool seek_replied_ = false;
  bool seeking_ = false;
  std::int64_t expected_entry_ = -1;  // playlist entry of the latest load
  std::int64_t current_entry_ = -1;   // the entry the core is playing
};

// 100 * cbrt(v): mpv's volume is cubic, so this makes the amplitude follow v (clamped to 0..1).
double mpv_volume_for(float volume);

}  // namespace platform::media
