#pragma once
// Images: a sprite (or a picture set from code) tinted by the colour, with an optional fill
// amount; without a picture the image is a plain coloured panel. RawImage shows a texture
// that code replaces (covers, video frames).

#include <string>

#include "platform/widgets/texture.h"
#include "platform/widgets/widget.h"

namespace platform {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Widget {
  ESTANTE_COMPONENT(Image)
 public:
  const std::string& sprite() const { return sprite_path_; }
  // A picture of the application's own assets; "" leaves the image without a picture.
  void set_sprite(const std::string& asset_path);
  void set_texture(TextureRef texture);
  const TextureRef& texture() const { return texture_; }
  bool has_picture() const { return texture_ || !sprite_path_.empty(); }

  float fill_amount() const { return fill_; }
  void set_fill_amount(float f);
  FillMethod fill_method() const { return fill_method_; }
  void set_fill_method(FillMethod m) { fill_method_ = m; invalidate_screen(); }
  void set_preserve_aspect(bool on) { preserve_aspect_ = on; invalidate_screen(); }

  void describe(Fields& f) override;
  void draw(Renderer& r, const Rect& rect) override;

 private:
  std::string sprite_path_;
  TextureRef texture_;
  bool sprite_loaded_ = false;
  float fill_ = 1;
  FillMethod fill_method_ = FillMethod::None;
  bool preserve_aspect_ = false;
};

class RawImage : public Widget {
  ESTANTE_COMPONENT(RawImage)
 public:
  void set_texture(TextureRef texture) { texture_ = std::move(texture); invalidate_screen(); }
  const TextureRef& texture() const { return texture_; }
  // Replaces the texture's pixels, creating the texture on first use.
  void set_picture(Picture picture);
  void describe(Fields& f) override;
  void draw(Renderer& r, const Rect& rect) override;

 private:
  TextureRef texture_;
  std::string sprite_path_;
};

}  // namespace platform
