/*
 * Probes the length of short sound files and plays them over one another. SoundClip::load() opens
 * the file on a temporary core and pumps it until the length, a failure or the time limit comes.
 * OneShotPlayer keeps a pool of voices with a core apiece; a shot picks a voice, sets its volume
 * and loads the clip's path into it. Whether a voice is free is read from its core's state, which
 * is why pump() has to run regularly.
 */
#include "platform/media/sound_clip.h"

#include <algorithm>
#include <chrono>

#include "platform/host/log.h"
#include "platform/media/media_path.h"
#include "platform/media/mpv_core.h"

namespace platform::media {
namespace {

constexpr auto probe_limit = std::chrono::seconds(5);

// The null output keeps the probe silent, and untimed keeps it from being held to real time.
CoreOptions probe_options() {
  CoreOptions options;
  options.output.kind = MediaOutput::Kind::Null;
  options.output.untimed = true;
  return options;
}

CoreOptions voice_options(const MediaOutput& output) {
  CoreOptions options;
  options.output = output;
  options.keep_open = false;  // a voice is free again when its file has ended
  return options;
}

// Loading counts as sounding, so a voice that was just given a clip is not handed out again before
// its file has opened. A failed or unloaded voice counts as free.
bool sounding(const PlaybackState& state) {
  using Phase = PlaybackState::Phase;
  return state.phase == Phase::Loading || (state.phase == Phase::Loaded && !state.eof);
}

}  // namespace

SoundClip SoundClip::load(const std::string& path) {
  SoundClip clip;
  const LocalPath local = local_media_path(path);
  clip.path_ = local.path;
  clip.error_ = local.error;
  if (!local.ok()) return clip;

  MpvCore probe(probe_options());
  probe.load(local.path, /*paused=*/true);
  const auto deadline = std::chrono::steady_clock::now() + probe_limit;
  for (;;) {
    const auto& state = probe.state();
    if (state.phase == PlaybackState::Phase::Failed) break;
    if (state.phase == PlaybackState::Phase::Loaded && state.duration > 0) break;
    // Tested after the state, so a length that arrives just as the time runs out still counts.
    if (!probe.valid() || std::chrono::steady_clock::now() > deadline) break;
    probe.pump(0.05);
  }
  // The loop has several exits, so the state decides again here. After a timeout the core may have
  // no error text, and the general message then makes the clip invalid.
  const auto& state = probe.state();
  if (state.phase == PlaybackState::Phase::Loaded && state.duration > 0) {
    clip.length_ = state.duration;
  } else {
    clip.error_ = state.error.empty() ? "cannot read the length of " + local.path : state.error;
  }
  return clip;
}

struct OneShotPlayer::Voice {
  explicit Voice(const MediaOutput& output) : core(voice_options(output)) {}
  MpvCore core;
  std::uint64_t shot = 0;  // when it started, in shots
  float scale = 1;
};

OneShotPlayer::OneShotPlayer(const MediaOutput& output, int max_voices)
    : output_(output), max_voices_(std::max(1, max_voices)) {}

OneShotPlayer::~OneShotPlayer() = default;

// Prefers a voice that has ended, then grows the pool, and cuts a shot off last. The final search
// cannot meet an empty pool, because the constructor raises max_voices_ to at least 1.
OneShotPlayer::Voice& OneShotPlayer::free_or_oldest_voice() {
  for (auto& voice : voices_)
    if (!sounding(voice->core.state())) return *voice;
  if (static_cast<int>(voices_.size()) < max_voices_) {
    voices_.push_back(std::make_unique<Voice>(output_));
    return *voices_.back();
  }
  return **std::min_element(voices_.begin(), voices_.end(),
                            [](const auto& a, const auto& b) { return a->shot < b->shot; });
}

void OneShotPlayer::play_one_shot(const SoundClip& clip, float volume_scale) {
  if (!clip.valid()) {
    log::warn("ONE-SHOT IGNORED ::: " + (clip.path().empty() ? clip.error() : clip.path()));
    return;
  }
  Voice& voice = free_or_oldest_voice();
  // Numbers start at 1 and rise with each shot, so the smallest one in the pool marks the oldest.
  voice.shot = ++shots_started_;
  voice.scale = std::clamp(volume_scale, 0.0f, 1.0f);
  // The scale is stored apart from the player's volume so that set_volume() can work out the
  // product anew: a scale of 0.5 gives 0.25 at volume 0.5 and 0.5 at volume 1. It is set before
  // the load so that the clip starts at the right level.
  voice.core.set_volume(volume_ * voice.scale);
  voice.core.load(clip.path(), /*paused=*/false);
}

// The voices stay in the pool with their cores, ready for the next shot.
void OneShotPlayer::stop_all() {
  for (auto& voice : voices_) voice->core.unload();
}

int OneShotPlayer::active_shots() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [](const auto& voice) { return sounding(voice->core.state()); }));
}

void OneShotPlayer::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  for (auto& voice : voices_) voice->core.set_volume(volume_ * voice->scale);
}

void OneShotPlayer::pump() {
  for (auto& voice : voices_) voice->core.pump();
}

std::vector<std::string> OneShotPlayer::output_files() const {
  std::vector<std::string> files;
  for (const auto& voice : voices_)
    if (!voice->core.output_file().empty()) files.push_back(voice->core.output_file());
  return files;
}

}  // namespace platform::media
