/*
 * Adds to a VideoPlayer the path and an open flag, set by open() and cleared by close(), and
 * starts with scaling that fills the screen.
 */
#include "platform/media/movie_player.h"

#include "platform/host/log.h"

namespace platform::media {

MoviePlayer::MoviePlayer(const MediaOutput& output) : video_(output) { video_.set_scaling(Scaling::Fill); }

void MoviePlayer::open(const std::string& path) {
  log::info("MOVIE ::: " + path);
  path_ = path;
  open_ = true;
  video_.prepare(path);
  video_.play();  // starts as soon as the file is loaded
}

void MoviePlayer::close() {
  video_.stop();
  path_.clear();
  // From here render_frame() returns false without asking the video.
  open_ = false;
}

void MoviePlayer::toggle_pause() {
  if (video_.playing())
    video_.pause();
  else
    video_.play();
}

}  // namespace platform::media
