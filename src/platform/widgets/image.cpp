/*
 * Draws the picture widgets and gives the order of a scene's root objects, which hit testing in
 * input.cpp follows too. An Image holds either a sprite path, turned into a texture by the
 * renderer at the first visible draw, or a texture set from code; setting one drops the other.
 * Setters change state and call invalidate_screen(), and draw() reads that state, scaling the
 * tint's alpha by fade_alpha().
 */
#include "platform/widgets/image.h"

#include <algorithm>

#include "platform/scene/scene.h"

#include "platform/widgets/canvas.h"
#include "platform/widgets/renderer.h"

namespace platform {

std::vector<Object*> roots_in_draw_order(const Scene& s) {
  std::vector<Object*> roots;
  for (auto& r : s.roots()) roots.push_back(r.get());
  // The stable sort keeps scene order among equal sort orders; a root without a Canvas counts as
  // 0.
  std::stable_sort(roots.begin(), roots.end(), [](Object* a, Object* b) {
    auto* ca = a->get<Canvas>();
    auto* cb = b->get<Canvas>();
    return (ca ? ca->sort_order() : 0) < (cb ? cb->sort_order() : 0);
  });
  return roots;
}

void Canvas::draw(Renderer& r, const Rect& rect) {
  Color c = color_;
  c.a *= fade_alpha();
  r.fill_rect(rect, c);
}

void Image::set_sprite(const std::string& asset_path) {
  sprite_path_ = asset_path;
  sprite_loaded_ = false;
  texture_.reset();
  invalidate_screen();
}

void Image::set_texture(TextureRef texture) {
  texture_ = std::move(texture);
  sprite_path_.clear();
  sprite_loaded_ = true;
  invalidate_screen();
}

void Image::set_fill_amount(float f) {
  f = std::clamp(f, 0.f, 1.f);
  if (f == fill_) return;
  fill_ = f;
  invalidate_screen();
}

void Image::describe(Fields& f) {
  Widget::describe(f);
  std::string sprite = sprite_path_;
  f.text("sprite", sprite);
  // Going through set_sprite() drops the old texture; an unchanged path keeps the one already
  // loaded.
  if (sprite != sprite_path_) set_sprite(sprite);
  f.real("fill", fill_);
  std::string method;
  f.text("fill_method", method);
  if (method == "horizontal") fill_method_ = FillMethod::Horizontal;
  if (method == "vertical") fill_method_ = FillMethod::Vertical;
  if (method == "radial") fill_method_ = FillMethod::Radial;
  f.flag("preserve_aspect", preserve_aspect_);
}

void Image::draw(Renderer& r, const Rect& rect) {
  Color c = color_;
  c.a *= fade_alpha();
  if (c.a <= 0) return;
  if (!sprite_loaded_ && !sprite_path_.empty()) {
    texture_ = r.sprite(sprite_path_);
    // Set even when no texture came back, so a failed lookup is not repeated every draw.
    sprite_loaded_ = true;
  }
  Rect dst = rect;
  if (texture_ && preserve_aspect_ && texture_->width() > 0 && texture_->height() > 0) {
    float aspect = static_cast<float>(texture_->width()) / texture_->height();
    // Fits the whole picture, centred: aspect 2 in a 300 by 100 rect gives 200 by 100, starting 50
    // in.
    if (rect.w / rect.h > aspect) dst = {rect.x + (rect.w - rect.h * aspect) / 2, rect.y, rect.h * aspect, rect.h};
    else dst = {rect.x, rect.y + (rect.h - rect.w / aspect) / 2, rect.w, rect.w / aspect};
  }
  float rotation = object().accumulated_rotation();
  if (fill_method_ == FillMethod::None || fill_ >= 1) {
    // A named sprite without a texture draws nothing, not a coloured panel.
    if (texture_) r.draw_texture(*texture_, dst, c, rotation);
    else if (sprite_path_.empty()) r.fill_rect(dst, c);
    return;
  }
  if (fill_ <= 0) return;
  // Radial fills are drawn as a horizontal sweep: enough for progress rings and bars here.
  bool vertical = fill_method_ == FillMethod::Vertical;
  // Vertical fills grow from the bottom: 0.25 of a height of 80 starts 60 down and is 20 high.
  Rect part = vertical ? Rect{dst.x, dst.y + dst.h * (1 - fill_), dst.w, dst.h * fill_}
                       : Rect{dst.x, dst.y, dst.w * fill_, dst.h};
  // The same cut in texture fractions, so the picture is revealed, not squeezed.
  Rect frac = vertical ? Rect{0, 1 - fill_, 1, fill_} : Rect{0, 0, fill_, 1};
  if (texture_) r.draw_texture_part(*texture_, frac, part, c);
  else if (sprite_path_.empty()) r.fill_rect(part, c);
}

void RawImage::set_picture(Picture picture) {
  // An existing texture is refilled in place, so other holders of the reference see the new
  // pixels.
  if (!texture_) texture_ = std::make_shared<Texture>();
  texture_->set_picture(std::move(picture));
  invalidate_screen();
}

void RawImage::describe(Fields& f) {
  Widget::describe(f);
  f.text("texture", sprite_path_);
}

void RawImage::draw(Renderer& r, const Rect& rect) {
  Color c = color_;
  c.a *= fade_alpha();
  if (!texture_ && !sprite_path_.empty()) texture_ = r.sprite(sprite_path_);
  if (texture_) r.draw_texture(*texture_, rect, c, object().accumulated_rotation());
}

}  // namespace platform
