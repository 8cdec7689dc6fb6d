/*
 * Plays one video file by joining an MpvCore, which holds the playback state, with a FrameRenderer
 * made on that core's handle. Controls become core calls, while the queries derive their answers
 * from the core's last state, so they change as pump() takes in events. Most queries rest on
 * prepared(), and give a neutral value before it is true. The renderer must be destroyed before
 * the core.
 */
#include "platform/media/video_player.h"

#include <algorithm>
#include <cmath>

#include <mpv/client.h>

#include "platform/media/frame_renderer.h"
#include "platform/media/media_path.h"
#include "platform/media/mpv_core.h"

namespace platform::media {
namespace {

// Ids for this player's own observed properties, counted from first_extra_id; on_property tells
// the two counters apart by them.
constexpr std::uint64_t kDropCount = MpvCore::first_extra_id;
constexpr std::uint64_t kDecoderDropCount = MpvCore::first_extra_id + 1;

CoreOptions video_options(const MediaOutput& output) {
  CoreOptions options;
  options.output = output;
  options.video = true;
  return options;
}

}  // namespace

// The renderer needs the handle of a finished core, which holds because core_ is declared before
// renderer_ in the class.
VideoPlayer::VideoPlayer(const MediaOutput& output)
    : core_(std::make_unique<MpvCore>(video_options(output))),
      renderer_(std::make_unique<FrameRenderer>(core_->handle())) {
  core_->set_volume(volume_);
  core_->observe(kDropCount, "frame-drop-count", MPV_FORMAT_INT64);
  core_->observe(kDecoderDropCount, "decoder-frame-drop-count", MPV_FORMAT_INT64);
  core_->on_property = [this](std::uint64_t id, const mpv_event_property& property) {
    // A property that has no value now arrives without data in this format; the earlier count then
    // stands. The counts are assigned, not added, since mpv reports running totals.
    if (property.format != MPV_FORMAT_INT64 || !property.data) return;
    const auto count = *static_cast<const std::int64_t*>(property.data);
    if (id == kDropCount) core_drops_ = count;
    if (id == kDecoderDropCount) decoder_drops_ = count;
  };
}

VideoPlayer::~VideoPlayer() {
  renderer_.reset();  // the render context must go before its core
}

void VideoPlayer::prepare(const std::string& path) {
  const LocalPath local = local_media_path(path);
  if (!local.ok()) {
    // Forgets the earlier file, so that a later play() cannot load it in place of the one that
    // failed.
    path_.clear();
    core_->fail(local.error);
    return;
  }
  path_ = local.path;
  core_->load(path_, /*paused=*/true);
}

// Needs a known length too: a file that is loaded but reports no duration stays unprepared, and
// time() and length() stay 0.
bool VideoPlayer::prepared() const {
  const auto& state = core_->state();
  return state.phase == PlaybackState::Phase::Loaded && state.duration > 0;
}

bool VideoPlayer::failed() const { return core_->state().phase == PlaybackState::Phase::Failed; }

const std::string& VideoPlayer::error() const { return core_->state().error; }

// Idle with a path is the state after stop(), so the file is loaded anew, unpaused. While it is
// still loading, the pause is just lifted. After a failure this does nothing; prepare() has to
// come first.
void VideoPlayer::play() {
  const auto phase = core_->state().phase;
  if (phase == PlaybackState::Phase::Idle && !path_.empty()) {
    core_->load(path_, /*paused=*/false);
    return;
  }
  if (phase != PlaybackState::Phase::Loading && phase != PlaybackState::Phase::Loaded) return;
  // Goes back to the start before the pause is lifted, since there is nothing left to play at the
  // end.
  if (finished()) core_->seek(0);
  core_->set_paused(false);
}

void VideoPlayer::pause() { core_->set_paused(true); }

// path_ is kept, which is what lets play() open the same file again.
void VideoPlayer::stop() { core_->unload(); }

bool VideoPlayer::playing() const { return prepared() && !core_->state().paused && !finished(); }

bool VideoPlayer::finished() const { return prepared() && core_->state().eof; }

// At the end this gives the full duration rather than the last reported position, which may lie a
// little short of it.
double VideoPlayer::time() const {
  if (!prepared()) return 0;
  const auto& state = core_->state();
  return state.eof ? state.duration : std::clamp(state.position, 0.0, state.duration);
}

void VideoPlayer::set_time(double seconds) {
  if (!prepared()) return;
  // At its end the core pauses by itself while this player still reads as playing: a seek back
  // from there plays on, so the picture follows what the controls show.
  const bool plays_on = finished() && !core_->state().paused;
  core_->seek(std::clamp(seconds, 0.0, length()));
  if (plays_on) core_->set_paused(false);
}

double VideoPlayer::length() const { return prepared() ? core_->state().duration : 0; }

std::int64_t VideoPlayer::frame_count() const { return core_->state().frame_count; }

std::int64_t VideoPlayer::frame() const {
  const auto& state = core_->state();
  if (!prepared() || state.frame_rate <= 0) return -1;
  // Rounds to the nearest frame: 2.5 s at 24 frames per second gives 60. The cap below keeps
  // rounding at the end from passing the frame count.
  const auto frame = std::llround(time() * state.frame_rate);
  return state.frame_count > 0 ? std::min<std::int64_t>(frame, state.frame_count) : frame;
}

void VideoPlayer::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  core_->set_volume(volume_);
}

void VideoPlayer::set_scaling(Scaling scaling) {
  // mpv's panscan at 1 enlarges the picture until it covers the surface, cropping the overflow; at
  // 0 it fits whole.
  core_->set_property("panscan", scaling == Scaling::Fill ? 1.0 : 0.0);
}

std::int64_t VideoPlayer::dropped_frames() const {
  return core_drops_ + decoder_drops_ + renderer_->skipped_frames();
}

void VideoPlayer::pump() {
  core_->pump();
  renderer_->service();
}

bool VideoPlayer::render_frame(int width, int height, std::vector<std::uint8_t>& rgba_out) {
  return renderer_->render(width, height, rgba_out);
}

}  // namespace platform::media
