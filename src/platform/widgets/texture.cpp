#include "platform/widgets/texture.h"

#include <atomic>

#include "platform/scene/object.h"

namespace platform {
namespace {
std::atomic<std::uint64_t> g_next_id{1};
}

Texture::Texture() : id_(g_next_id++) {}
Texture::Texture(Picture picture) : picture_(std::move(picture)), id_(g_next_id++) {}

void Texture::set_picture(Picture picture) {
  picture_ = std::move(picture);
  ++version_;
  invalidate_screen();
}

}  // namespace platform
