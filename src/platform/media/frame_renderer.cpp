/*
 * Draws a core's video into an aligned memory surface through libmpv's software renderer, then
 * copies it out as tightly packed opaque pixels. The update callback only raises an atomic flag;
 * service() consumes it, asks libmpv whether a frame is due and drops one left undrawn too long.
 * render() runs service() itself, then draws only for a waiting frame or a new size.
 */
#include "platform/media/frame_renderer.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <cstring>

#include "platform/host/log.h"

namespace platform::media {
namespace {

constexpr std::size_t surface_alignment = 64;

// May run on one of libmpv's own threads, where calling back into the render API is forbidden, so
// it only sets the flag.
void on_update(void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }

}  // namespace

FrameRenderer::FrameRenderer(mpv_handle* handle) {
  if (!handle) return;
  char api_type[] = MPV_RENDER_API_TYPE_SW;
  mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api_type},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  if (mpv_render_context_create(&context_, handle, params) < 0) {
    log::error("MPV ::: cannot create the software video renderer");
    context_ = nullptr;
    return;
  }
  mpv_render_context_set_update_callback(context_, on_update, &update_pending_);
}

FrameRenderer::~FrameRenderer() {
  if (context_) mpv_render_context_free(context_);
}

bool FrameRenderer::resize(int width, int height) {
  // Rounds each row up to a multiple of 64 bytes: width 322 needs 1288 bytes and gets 1344, while
  // 320 stays at 1280. The total is then a multiple of the alignment too, as aligned_alloc
  // requires.
  const std::size_t stride =
      (static_cast<std::size_t>(width) * 4 + surface_alignment - 1) / surface_alignment * surface_alignment;
  auto* pixels = static_cast<std::uint8_t*>(std::aligned_alloc(surface_alignment, stride * height));
  if (!pixels) return false;
  surface_.reset(pixels);
  width_ = width;
  height_ = height;
  stride_ = stride;
  return true;
}

void FrameRenderer::service() {
  if (!context_) return;
  // A frame noticed in one call is marked aged by the second and skipped by the third, unless it
  // is drawn or a newer one restarts the count.
  if (frame_waiting_ && frame_aged_) skip_frame();
  frame_aged_ = frame_waiting_;
  // Clearing the flag before asking libmpv keeps a request that arrives meanwhile for the next
  // call.
  if (!update_pending_.exchange(false)) return;
  if (mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME) {
    frame_waiting_ = true;
    frame_aged_ = false;
  }
}

void FrameRenderer::skip_frame() {
  int skip = 1;
  int block = 0;
  mpv_render_param params[] = {{MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
                               {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  mpv_render_context_render(context_, params);
  ++skipped_;
  frame_waiting_ = false;
  frame_aged_ = false;
}

bool FrameRenderer::render(int width, int height, std::vector<std::uint8_t>& rgba_out) {
  if (!context_ || width <= 0 || height <= 0) return false;
  service();
  const bool resized = width != width_ || height != height_;
  if (!frame_waiting_ && !resized) return false;
  if (resized && !resize(width, height)) return false;
  frame_waiting_ = false;
  frame_aged_ = false;

  int size[2] = {width_, height_};
  char format[] = "rgb0";
  int block = 0;
  mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                               {MPV_RENDER_PARAM_SW_FORMAT, format},
                               {MPV_RENDER_PARAM_SW_STRIDE, &stride_},
                               {MPV_RENDER_PARAM_SW_POINTER, surface_.get()},
                               {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  if (mpv_render_context_render(context_, params) < 0) return false;
  copy_out(rgba_out);
  return true;
}

void FrameRenderer::copy_out(std::vector<std::uint8_t>& rgba_out) const {
  const std::size_t row_bytes = static_cast<std::size_t>(width_) * 4;
  rgba_out.resize(row_bytes * height_);
  for (int y = 0; y < height_; ++y) {
    // Surface rows are padded and output rows are not: at width 322, row 1 is read from byte 1344
    // and written at 1288.
    std::uint8_t* row = rgba_out.data() + row_bytes * y;
    std::memcpy(row, surface_.get() + stride_ * y, row_bytes);
    // The fourth byte of rgb0 is undefined; the widget layer wants opaque pixels.
    for (std::size_t x = 3; x < row_bytes; x += 4) row[x] = 255;
  }
}

}  // namespace platform::media
