#pragma once
// The platform's full-screen movie player as the user sees it: an overlay above every scene that
// fills the screen with the movie's frames over black, with the standard controls (play / pause,
// a seek bar, close). It lives in the persistent scene, so it survives scene loads; it closes by
// its close button or by itself when the movie ends. Showing it returns at once.
//
// Objects, for scripts and tests: "__MovieOverlay" with "Frame" (the picture), "Controls/Back",
// "Controls/PlayPause", "Controls/Forward", "Controls/Seek" and "Close".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/movie_player.h"
#include "platform/scene/component.h"

namespace platform {
class RawImage;
class Slider;
class Label;
}  // namespace platform

namespace platform::media {

// Opens path (a plain path or a "file://" address) in the overlay, replacing one already open.
void play_full_screen_movie(const std::string& path, const MediaOutput& output = default_output());
bool full_screen_movie_open();
// Closes the overlay; false when none was open.
bool close_full_screen_movie();

class MovieOverlay : public Component {
  ESTANTE_COMPONENT(MovieOverlay)
 public:
  MovieOverlay(std::string path, const MediaOutput& output);

  MoviePlayer& movie() { return movie_; }
  void toggle_pause();
  void seek_to_fraction(float fraction);  // 0 the start .. 1 the end
  void close();

  void update() override;

 protected:
  void start() override;
  void on_destroy() override;

 private:
  void show_state();
  MoviePlayer movie_;
  std::string path_;
  RawImage* frame_ = nullptr;
  Slider* seek_ = nullptr;
  Label* play_pause_text_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  bool was_playing_ = false;
  int back_action_ = 0;
};

}  // namespace platform::media
