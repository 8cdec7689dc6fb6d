#pragma once
// The video playback component of the screen designs: it owns a VideoPlayer, pumps it every
// frame and draws the current picture into its object's RawImage at the size the object has on
// screen. A screen prepares a file, waits for prepared() (or failed()), then plays it; the
// player goes when the component does.
//
// Desktop stand-in for the device's video component: frames come through libmpv's software
// render path, so the picture is converted and scaled on the interface thread (see
// frame_renderer.h for the cost per frame).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/output.h"
#include "platform/scene/component.h"

namespace platform {
class RawImage;
}

namespace platform::media {

class VideoPlayer;

class VideoSurface : public Component {
  ESTANTE_COMPONENT(VideoSurface)
 public:
  VideoSurface();
  ~VideoSurface() override;

  // The output of the player made by the next prepare(); the process's default otherwise.
  void set_output(const MediaOutput& output);

  // A plain path or a "file://" address, opened paused; a file already open is replaced.
  void prepare(const std::string& path);
  bool opened() const { return player_ != nullptr; }  // prepare() was called
  bool prepared() const;
  bool failed() const;
  const std::string& error() const;  // why it failed, "" otherwise

  void play();
  void pause();
  void stop();
  bool playing() const;

  double time() const;            // seconds
  void set_time(double seconds);  // clamped to the video
  double length() const;          // seconds, 0 until prepared
  std::int64_t frame_count() const;  // -1 unknown
  std::int64_t frame() const;        // the frame now shown, -1 unknown
  // How far playback is, 0 .. 1: the frame over the frame count, or the time over the length
  // where the count is unknown or zero; 0 before anything is known.
  double progress() const;

  // The sound of the video's first audio track, 0 silent .. 1 full.
  void set_volume(float volume);
  float volume() const { return volume_; }

  // Pictures drawn into the RawImage, and pictures the core decoded but dropped or that were
  // never drawn (the benchmark's figures).
  std::int64_t pictures_shown() const { return shown_; }
  std::int64_t pictures_dropped() const;

  void describe(Fields& f) override;
  void update() override;

 protected:
  void on_destroy() override;

 private:
  VideoPlayer& player();
  void draw_picture();

  std::unique_ptr<MediaOutput> output_;
  std::unique_ptr<VideoPlayer> player_;
  std::vector<std::uint8_t> pixels_;
  bool fill_ = false;  // design field "fill": crop to fill instead of fitting with black bars
  float volume_ = 1;
  std::int64_t shown_ = 0;
};

}  // namespace platform::media
