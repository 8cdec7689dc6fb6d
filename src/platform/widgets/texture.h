#pragma once
// A picture that widgets draw. The renderer keeps the GPU copy and refreshes it when the
// version changes (video frames replace the pixels every frame).

#include <cstdint>
#include <memory>

#include "platform/io/picture.h"

namespace platform {

class Texture {
 public:
  Texture();
  explicit Texture(Picture picture);

  const Picture& picture() const { return picture_; }
  // Replaces the pixels; the next drawing uploads them.
  void set_picture(Picture picture);
  Picture& edit_pixels() { ++version_; opaque_ = false; return picture_; }
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  // Every pixel fully opaque: drawn without blending, which costs far less in software.
  bool opaque() const { return opaque_; }
  int width() const { return picture_.width; }
  int height() const { return picture_.height; }

 private:
  Picture picture_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  bool opaque_ = false;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace platform
