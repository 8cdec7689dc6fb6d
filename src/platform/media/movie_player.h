#pragma once
// The platform's full-screen movie player, the core of it: a video opened to fill the whole screen
// (black background, cropped to fill by default), playing as soon as it is loaded, with the
// controls a user has over it (play, pause, seek, skip, close). Drawing it as an overlay with its
// buttons and seek bar is the widget layer's work: each frame it calls pump(), asks
// render_frame() for the screen size, and reads time(), length() and playing() for the controls.
//
// Desktop stand-in for the device's own movie player: frames come through the same software
// render path as VideoPlayer, so it needs no window system of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/output.h"
#include "platform/media/video_player.h"

namespace platform::media {

class MoviePlayer {
 public:
  explicit MoviePlayer(const MediaOutput& output = default_output());

  void open(const std::string& path);  // a plain path or a "file://" address
  void close();                         // stops and forgets the file
  bool is_open() const { return open_; }
  bool ready() const { return video_.prepared(); }
  bool failed() const { return video_.failed(); }
  const std::string& error() const { return video_.error(); }
  const std::string& path() const { return path_; }

  void play() { video_.play(); }
  void pause() { video_.pause(); }
  void toggle_pause();
  bool playing() const { return video_.playing(); }
  bool finished() const { return video_.finished(); }

  double time() const { return video_.time(); }
  double length() const { return video_.length(); }
  void seek(double seconds) { video_.set_time(seconds); }
  void skip(double seconds) { video_.set_time(video_.time() + seconds); }

  void set_volume(float volume) { video_.set_volume(volume); }
  float volume() const { return video_.volume(); }
  void set_scaling(Scaling scaling) { video_.set_scaling(scaling); }

  void pump() { video_.pump(); }
  bool render_frame(int width, int height, std::vector<std::uint8_t>& rgba_out) {
    return open_ && video_.render_frame(width, height, rgba_out);
  }

 private:
  VideoPlayer video_;
  std::string path_;
  bool open_ = false;
};

}  // namespace platform::media
