/*
 * Keeps a picture's pixels with a process-wide unique id and a version that grows on replacement,
 * so a cached copy can be recognised as stale.
 */
#include "platform/widgets/texture.h"

#include <atomic>

#include "platform/scene/object.h"

namespace platform {
namespace {
std::atomic<std::uint64_t> g_next_id{1};
}

namespace {
bool all_opaque(const Picture& p) {
  for (std::size_t i = 3; i < p.rgba.size(); i += 4)
    if (p.rgba[i] != 255) return false;
  // A picture without pixels counts as not opaque.
  return !p.rgba.empty();
}
}  // namespace

Texture::Texture() : id_(g_next_id++) {}
Texture::Texture(Picture picture) : picture_(std::move(picture)), id_(g_next_id++), opaque_(all_opaque(picture_)) {}

void Texture::set_picture(Picture picture) {
  picture_ = std::move(picture);
  opaque_ = all_opaque(picture_);
  ++version_;
  invalidate_screen();
}

}  // namespace platform
