#pragma once
// Video frames of one player core drawn into memory through libmpv's software render API, for the
// widget layer to upload (SDL_UpdateTexture with SDL_PIXELFORMAT_RGBA32: bytes R, G, B, A).
// The picture is scaled into the requested size with black bars, or cropped to fill it (the
// "panscan" property of the core, see VideoPlayer::set_scaling).
//
// Create it right after the core (vo=libmpv) and before any file is loaded; destroy it before the
// core. Rendering happens on the thread that owns the core and never waits for the frame's time.
// Costs about 0.5 ms per 320 x 240 frame, 1.5 ms at 720p, plus one copy into the packed output.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

struct mpv_handle;
struct mpv_render_context;

namespace platform::media {

class FrameRenderer {
 public:
  explicit FrameRenderer(mpv_handle* handle);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  bool valid() const { return context_ != nullptr; }

  // Answers the core's requests to its renderer, once per frame. The core waits until each new
  // frame is drawn; one that nobody drew by the next call is skipped, so playback never stalls.
  void service();

  // Draws when the core has a new frame or the size changed; true when rgba_out was rewritten
  // (width * height * 4 bytes, top row first, opaque).
  bool render(int width, int height, std::vector<std::uint8_t>& rgba_out);

  // Frames skipped by service() because nobody drew them in time.
  std::int64_t skipped_frames() const { return skipped_; }

 private:
  struct FreeSurface {
    void operator()(std::uint8_t* pixels) const { std::free(pixels); }
  };

  bool resize(int width, int height);
  void skip_frame();
  void copy_out(std::vector<std::uint8_t>& rgba_out) const;

  mpv_render_context* context_ = nullptr;
  std::atomic<bool> update_pending_ = true;
  bool frame_waiting_ = false;  // the core has a frame that render() has not drawn yet
  bool frame_aged_ = false;     // ... and it was already waiting at the previous service()
  std::unique_ptr<std::uint8_t[], FreeSurface> surface_;  // rgb0 rows, 64-byte aligned
  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
  std::int64_t skipped_ = 0;
};

}  // namespace platform::media
