#pragma once
// The video playback component of the screens: one video file on its own libmpv core, its frames
// drawn into memory for the widget layer (see frame_renderer.h). prepare() opens the file paused;
// once prepared() the length and frame count are known and play() starts it. At the end it holds
// the last frame: finished() is true. Call pump() and render_frame() once per frame: the core
// waits for each frame to be drawn, so a video that nobody draws plays on only slowly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/output.h"

namespace platform::media {

class MpvCore;
class FrameRenderer;

enum class Scaling {
  Fit,   // the whole picture, black bars where the aspect differs
  Fill,  // the whole surface, the picture cropped where the aspect differs
};

class VideoPlayer {
 public:
  explicit VideoPlayer(const MediaOutput& output = default_output());
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // A plain path or a "file://" address. A missing file fails at once.
  void prepare(const std::string& path);
  bool prepared() const;
  bool failed() const;
  const std::string& error() const;

  void play();   // from the start again when finished, or after stop()
  void pause();
  void stop();   // unloads; play() prepares the same file again
  bool playing() const;
  bool finished() const;

  double time() const;            // seconds
  void set_time(double seconds);  // clamped to 0 .. length
  double length() const;          // seconds, 0 until prepared
  std::int64_t frame_count() const;  // estimated from length and frame rate, -1 unknown
  std::int64_t frame() const;        // the frame now shown (time x frame rate), -1 unknown

  void set_volume(float volume);  // 0 silent .. 1 full amplitude, clamped
  float volume() const { return volume_; }
  void set_scaling(Scaling scaling);

  // Pictures the core dropped (late for display, or skipped by the decoder) plus decoded
  // pictures that render_frame() was never asked for before the next one came.
  std::int64_t dropped_frames() const;

  void pump();
  // Draws the current frame at width x height into rgba_out (R, G, B, A bytes, tightly packed,
  // SDL_PIXELFORMAT_RGBA32) when there is a new one or the size changed; true when it did.
  bool render_frame(int width, int height, std::vector<std::uint8_t>& rgba_out);

 private:
  std::unique_ptr<MpvCore> core_;
  std::unique_ptr<FrameRenderer> renderer_;
  std::string path_;  // the absolute path of the last prepared file
  float volume_ = 1;
  std::int64_t core_drops_ = 0;
  std::int64_t decoder_drops_ = 0;
};

}  // namespace platform::media
