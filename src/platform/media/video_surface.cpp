/*
 * Puts a VideoPlayer behind a scene component. The player is made by the first prepare() and kept
 * for later ones; until then the controls do nothing and the queries give neutral values. Each
 * update() pumps the player and then, once it is prepared, renders a new picture into pixels_ and
 * passes it to the object's RawImage.
 */
#include "platform/media/video_surface.h"

#include <cmath>

#include "platform/media/video_player.h"
#include "platform/scene/object.h"
#include "platform/widgets/image.h"

namespace platform::media {

// Defined here, where VideoPlayer is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
VideoSurface::VideoSurface() = default;
VideoSurface::~VideoSurface() = default;

// Has no effect on a player that exists already, since player() reads output_ only when it makes
// one.
void VideoSurface::set_output(const MediaOutput& output) { output_ = std::make_unique<MediaOutput>(output); }

// Settings made before the player existed are applied here: volume_ may have been set earlier, and
// fill_ is passed on at this point only.
VideoPlayer& VideoSurface::player() {
  if (!player_) {
    player_ = std::make_unique<VideoPlayer>(output_ ? *output_ : default_output());
    player_->set_scaling(fill_ ? Scaling::Fill : Scaling::Fit);
    player_->set_volume(volume_);
  }
  return *player_;
}

void VideoSurface::prepare(const std::string& path) { player().prepare(path); }

bool VideoSurface::prepared() const { return player_ && player_->prepared(); }

bool VideoSurface::failed() const { return player_ && player_->failed(); }

const std::string& VideoSurface::error() const {
  static const std::string none;
  return player_ ? player_->error() : none;
}

void VideoSurface::play() {
  if (player_) player_->play();
}

void VideoSurface::pause() {
  if (player_) player_->pause();
}

void VideoSurface::stop() {
  if (player_) player_->stop();
}

bool VideoSurface::playing() const { return player_ && player_->playing(); }

double VideoSurface::time() const { return player_ ? player_->time() : 0; }

void VideoSurface::set_time(double seconds) {
  if (player_) player_->set_time(seconds);
}

double VideoSurface::length() const { return player_ ? player_->length() : 0; }

std::int64_t VideoSurface::frame_count() const { return player_ ? player_->frame_count() : -1; }

std::int64_t VideoSurface::frame() const { return player_ ? player_->frame() : -1; }

// Frame 30 of 120 gives 0.25. With no usable frame count, 3 s of 12 s gives the same; before the
// video is prepared both ways are closed and the result is 0.
double VideoSurface::progress() const {
  const std::int64_t count = frame_count(), now = frame();
  if (count > 0 && now >= 0) return std::min(1.0, static_cast<double>(now) / static_cast<double>(count));
  const double total = length();
  return total > 0 ? std::min(1.0, time() / total) : 0;
}

void VideoSurface::set_volume(float volume) {
  volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
  if (player_) player_->set_volume(volume_);
}

std::int64_t VideoSurface::pictures_dropped() const { return player_ ? player_->dropped_frames() : 0; }

void VideoSurface::describe(Fields& f) { f.flag("fill", fill_); }

void VideoSurface::update() {
  if (!player_) return;
  // Pumped first, so that the drawing below sees the state this frame's events have left.
  player_->pump();
  draw_picture();
}

void VideoSurface::draw_picture() {
  auto* raw = object().get<RawImage>();
  if (!raw || !player_->prepared()) return;
  const Rect r = object().screen_rect();
  const int width = static_cast<int>(std::lround(r.w)), height = static_cast<int>(std::lround(r.h));
  // False means that there is no new picture at this size; the RawImage keeps the one it has and
  // shown_ does not count it twice.
  if (!player_->render_frame(width, height, pixels_)) return;
  raw->set_picture(Picture{width, height, pixels_});
  ++shown_;
}

// Unloads the file at once; the player object itself lives until the component is destroyed.
void VideoSurface::on_destroy() {
  if (player_) player_->stop();
}

}  // namespace platform::media
