#include "platform/media/audio_player.h"

#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <mutex>
#include <numbers>
#include <string_view>
#include <thread>

#include "platform/media/media_path.h"
#include "platform/media/mpv_core.h"
#include "platform/media/mpv_library.h"

namespace platform::media {
namespace {

constexpr std::uint64_t meter_id = MpvCore::first_extra_id;
constexpr const char* meter_filter =
    "@meter:lavfi=[astats=metadata=1:reset=1:measure_perchannel=none:measure_overall=RMS_level]";
constexpr std::string_view rms_key = "lavfi.astats.Overall.RMS_level";
constexpr double kAtLoopEnd = 0.05;  // seconds

CoreOptions audio_options(const MediaOutput& output) {
  CoreOptions options;
  options.output = output;
  options.audio_filter = meter_filter;
  return options;
}

// The filter reports the RMS in dBFS as text ("-21.08", "-inf" for silence).
double rms_of(const mpv_event_property& property) {
  if (property.format != MPV_FORMAT_NODE) return 0;
  const auto* node = static_cast<const mpv_node*>(property.data);
  if (node->format != MPV_FORMAT_NODE_MAP) return 0;
  const mpv_node_list* map = node->u.list;
  for (int i = 0; i < map->num; ++i) {
    if (map->keys[i] == rms_key && map->values[i].format == MPV_FORMAT_STRING)
      return std::pow(10.0, std::strtod(map->values[i].u.string, nullptr) / 20.0);
  }
  return 0;
}

std::unique_ptr<MpvCore> make_audio_core(const MediaOutput& output) {
  auto core = std::make_unique<MpvCore>(audio_options(output));
  core->observe(meter_id, "af-metadata/meter", MPV_FORMAT_NODE);
  return core;
}

bool same_output(const MediaOutput& a, const MediaOutput& b) {
  return a.kind == b.kind && a.pcm_file == b.pcm_file && a.untimed == b.untimed;
}

// One started core kept for the application's life: made ahead of the first track and handed
// back by each player that goes, so a track tap only loads its file. A Pcm core is never kept,
// since it holds a numbered output file.
struct WarmCore {
  std::mutex mutex;
  std::unique_ptr<MpvCore> core;
  MediaOutput output;
  std::shared_future<void> made;
  std::thread maker;
  bool closed = false;  // after cool_down(): nothing is made or kept any more

  // A process that ends while the worker still opens the library waits for it first.
  ~WarmCore() { join_maker(); }

  void join_maker() {
    std::thread worker;
    {
      std::lock_guard lock(mutex);
      worker = std::move(maker);
    }
    if (worker.joinable()) worker.join();
  }
};

WarmCore& warm_core() {
  make_media_library_state();  // made first, so it outlives the kept core at exit
  static WarmCore instance;
  return instance;
}

std::unique_ptr<MpvCore> take_core(const MediaOutput& output) {
  WarmCore& warm = warm_core();
  std::shared_future<void> made;
  {
    std::lock_guard lock(warm.mutex);
    made = warm.made;
  }
  if (made.valid()) made.wait();
  std::lock_guard lock(warm.mutex);
  if (warm.core && same_output(warm.output, output)) return std::move(warm.core);
  return make_audio_core(output);
}

void give_back(std::unique_ptr<MpvCore> core, const MediaOutput& output) {
  if (!core->valid() || output.kind == MediaOutput::Kind::Pcm) return;
  core->on_property = nullptr;
  core->unload();
  core->set_paused(true);
  WarmCore& warm = warm_core();
  std::lock_guard lock(warm.mutex);
  if (warm.core || warm.closed) return;
  warm.core = std::move(core);
  warm.output = output;
}

}  // namespace

void AudioPlayer::warm_up() {
  WarmCore& warm = warm_core();
  std::lock_guard lock(warm.mutex);
  if (warm.made.valid() || warm.closed) return;
  const MediaOutput output = default_output();
  std::packaged_task<void()> make([output] {
    if (!media_library_loaded() || output.kind == MediaOutput::Kind::Pcm) return;
    auto core = make_audio_core(output);
    if (!core->valid()) return;
    WarmCore& w = warm_core();
    std::lock_guard inner(w.mutex);
    if (!w.core && !w.closed) {
      w.core = std::move(core);
      w.output = output;
    }
  });
  warm.made = make.get_future().share();
  warm.maker = std::thread(std::move(make));
}

void AudioPlayer::cool_down() {
  WarmCore& warm = warm_core();
  {
    std::lock_guard lock(warm.mutex);
    warm.closed = true;
  }
  warm.join_maker();
  std::unique_ptr<MpvCore> kept;
  {
    std::lock_guard lock(warm.mutex);
    kept = std::move(warm.core);
  }
}

AudioPlayer::AudioPlayer(const MediaOutput& output) : output_(output), core_(take_core(output)) {
  core_->on_property = [this](std::uint64_t id, const mpv_event_property& property) {
    if (id == meter_id) measured_rms_ = rms_of(property);
  };
  core_->set_volume(volume_);
}

AudioPlayer::~AudioPlayer() { give_back(std::move(core_), output_); }

void AudioPlayer::load(const std::string& url) {
  measured_rms_ = 0;
  clear_loop();
  const LocalPath local = local_media_path(url);
  if (!local.ok()) {
    core_->fail(local.error);
    return;
  }
  core_->load(local.path, /*paused=*/true);
}

bool AudioPlayer::ready() const {
  const auto& state = core_->state();
  return state.phase == PlaybackState::Phase::Loaded && state.duration > 0;
}

bool AudioPlayer::failed() const { return core_->state().phase == PlaybackState::Phase::Failed; }

const std::string& AudioPlayer::error() const { return core_->state().error; }

double AudioPlayer::length() const { return ready() ? core_->state().duration : 0; }

double AudioPlayer::position() const {
  const auto& state = core_->state();
  if (!ready()) return 0;
  if (state.eof) return state.duration;
  return std::clamp(state.position, 0.0, state.duration);
}

void AudioPlayer::play() {
  const auto phase = core_->state().phase;
  if (phase != PlaybackState::Phase::Loading && phase != PlaybackState::Phase::Loaded) return;
  if (finished()) core_->seek(0);
  core_->set_paused(false);
}

void AudioPlayer::pause() { core_->set_paused(true); }

void AudioPlayer::resume() {
  if (!finished()) core_->set_paused(false);
}

void AudioPlayer::stop() {
  measured_rms_ = 0;
  core_->unload();
}

void AudioPlayer::seek(double seconds) {
  if (!ready()) return;
  const double target = std::clamp(seconds, 0.0, length());
  // A track just loaded and told to play stands at 0: an exact seek there would only make libmpv
  // decode the start again before the first sound (tens of milliseconds on a loaded machine).
  if (core_->stands_at(target)) return;
  core_->seek(target);
}

bool AudioPlayer::playing() const { return ready() && !core_->state().paused && !finished(); }

bool AudioPlayer::pause_taken() const { return core_->state().paused && core_->state().core_paused; }

bool AudioPlayer::finished() const { return ready() && core_->state().eof; }

void AudioPlayer::set_speed(double factor) {
  factor = std::clamp(factor, 0.25, 4.0);
  if (factor == speed_) return;
  speed_ = factor;
  core_->set_property("speed", speed_);
  if (ready() && !finished()) core_->seek(position());
}

// mpv's own A-B loop: the output is cut exactly at B and the seek back to A is exact.
void AudioPlayer::set_loop(double a, double b) {
  looping_ = true;
  loop_start_ = std::min(a, b);
  loop_end_ = std::max(a, b);
  core_->set_property("ab-loop-a", loop_start_);
  core_->set_property("ab-loop-b", loop_end_);
  // mpv ends the file, instead of looping, when playback starts standing at B: go to A first.
  if (ready() && std::abs(position() - loop_end_) < kAtLoopEnd) core_->seek(loop_start_);
}

void AudioPlayer::clear_loop() {
  if (!looping_) return;
  looping_ = false;
  if (!core_->handle()) return;
  for (const char* end : {"ab-loop-a", "ab-loop-b"}) {
    const char* none = "no";
    mpv_set_property_async(core_->handle(), 0, end, MPV_FORMAT_STRING, &none);
  }
}

void AudioPlayer::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  core_->set_volume(volume_);
}

float AudioPlayer::level() const {
  if (!playing()) return 0;
  // The meter sits before mpv's volume; a full-scale sine has an RMS of 1/sqrt(2).
  const double level = measured_rms_ * std::numbers::sqrt2 * volume_;
  return static_cast<float>(std::clamp(level, 0.0, 1.0));
}

void AudioPlayer::spectrum(std::vector<float>& bands) const {
  if (bands.empty()) bands.resize(16);
  const float overall = level();
  const double t = position();
  const auto count = static_cast<double>(bands.size());
  for (std::size_t i = 0; i < bands.size(); ++i) {
    // A slow, deterministic wobble per band, lower bands a little taller, as music tends to be.
    const double k = static_cast<double>(i);
    const double wobble = 0.675 + 0.325 * std::sin(2 * std::numbers::pi * t * (0.7 + 0.11 * k) + 1.9 * k);
    const double tilt = 1.0 - 0.4 * k / count;
    bands[i] = static_cast<float>(std::clamp(overall * wobble * tilt, 0.0, 1.0));
  }
}

void AudioPlayer::pump() { core_->pump(); }

const std::string& AudioPlayer::output_file() const { return core_->output_file(); }

}  // namespace platform::media
