/*
 * Draws the scenes' widget trees through SDL, into a window or an offscreen surface, in logical
 * units of size_. draw_frame() counts the frame, follows the output scale, clears, then walks the
 * objects, with the clip stack limiting what children may paint; present() is a separate step that
 * shows the result. Fonts, picture textures and rendered texts are cached, and the frame counter
 * tells evict_unused() which textures have gone stale. Text is rasterised in white at the output
 * scale and coloured when drawn, so one cached texture serves different colours.
 */
#include "platform/widgets/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/host/log.h"
#include "platform/io/picture_codec.h"
#include "platform/scene/engine.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/widget.h"

namespace platform {
namespace {

// The font file fontconfig matches for the pattern ("" where none matches). The lookup loads a
// configuration of its own and destroys it after: the default one (FcInit) would stay allocated
// until FcFini, which the player cannot call while libmpv may still use fontconfig.
std::string find_font(const char* pattern) {
  std::string path;
  std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> wanted(
      FcNameParse(reinterpret_cast<const FcChar8*>(pattern)), FcPatternDestroy);
  if (!config || !wanted) return path;
  // Fontconfig expects both substitutions before the match: they apply the configured aliases and
  // fill in the properties the pattern leaves open.
  FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(config.get(), wanted.get(), &result),
                                                                FcPatternDestroy);
  FcChar8* file = nullptr;
  // The string belongs to the matched pattern, so it is copied into path before the pattern is
  // destroyed.
  if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<char*>(file);
  return path;
}

// The package's own font folder (fonts-dejavu-core) is tried before fontconfig, whose start reads
// every configuration file and costs several milliseconds before the first frame.
std::string font_file(const char* file, const char* pattern) {
  const std::string known = std::string("/usr/share/fonts/truetype/dejavu/") + file;
  if (access(known.c_str(), R_OK) == 0) return known;
  return find_font(pattern);
}

// Clamping keeps out-of-range values from wrapping around in the byte, and the half rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

SDL_Rect to_sdl(const Rect& r) {
  return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
          static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
}

}  // namespace

// Returns null after logging when a step fails. The partly built renderer is then released by its
// destructor, which checks the window, surface and renderer handles before freeing them.
std::unique_ptr<Renderer> Renderer::create(Mode mode, Vec2 size, std::string assets_dir, const std::string& title) {
  auto r = std::make_unique<Renderer>(Key{});
  r->mode_ = mode;
  r->size_ = size;
  r->assets_dir_ = std::move(assets_dir);
  // Offscreen drawing uses a plain surface and a software renderer, so it does not start the video
  // subsystem and needs no display.
  Uint32 subsystems = mode == Mode::Window ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : SDL_INIT_EVENTS;
  if (SDL_InitSubSystem(subsystems) != 0) {
    log::error(std::string("RENDERER ::: SDL: ") + SDL_GetError());
    return nullptr;
  }
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::error(std::string("RENDERER ::: fonts: ") + TTF_GetError());
    return nullptr;
  }
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (mode == Mode::Window) {
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
      log::error(std::string("RENDERER ::: window: ") + SDL_GetError());
      return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    // From here on, drawing uses the w by h logical size whatever the window's size; SDL scales it
    // and centres it between bars when the proportions differ.
    if (r->renderer_) SDL_RenderSetLogicalSize(r->renderer_, w, h);
  } else {
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  }
  if (!r->renderer_) {
    log::error(std::string("RENDERER ::: renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  r->font_path_ = font_file("DejaVuSans.ttf", "DejaVu Sans");
  r->bold_font_path_ = font_file("DejaVuSans-Bold.ttf", "DejaVu Sans:bold");
  if (r->font_path_.empty()) r->font_path_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Without a bold file, bold text is drawn with the regular font.
  if (r->bold_font_path_.empty()) r->bold_font_path_ = r->font_path_;
  // Opening one size now makes a missing or unreadable font fail the creation instead of leaving
  // texts blank later.
  if (!r->font(24, false)) {
    log::error("RENDERER ::: no font at " + r->font_path_);
    return nullptr;
  }
  return r;
}

// Textures go before the renderer that owns them, and the renderer goes before the surface or
// window it draws on.
Renderer::~Renderer() {
  for (auto& [k, t] : textures_) SDL_DestroyTexture(t.texture);
  drop_texts();
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

TTF_Font* Renderer::font(int size, bool bold) {
  // Clamped before the lookup, so sizes outside the range share the entry of the nearest limit.
  size = std::clamp(size, 4, 400);
  auto key = std::make_pair(size, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((bold ? bold_font_path_ : font_path_).c_str(), size);
  // A failed open is stored as null too, so the file is not tried again for each text.
  fonts_[key] = f;
  return f;
}

void Renderer::fill_rect(const Rect& r, Color c) {
  if (c.a <= 0) return;
  // An opaque fill replaces what is below: without blending the software renderer fills whole
  // rows at once instead of blending pixel by pixel.
  Uint8 alpha = channel(c.a);
  // The rounded byte decides, so an alpha of 0.999 becomes 255 and counts as opaque.
  SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), alpha);
  SDL_FRect fr{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &fr);
}

// The side bars start below the top bar and end above the bottom one. Overlapping corners would be
// blended twice and show darker in a translucent colour.
void Renderer::outline_rect(const Rect& r, Color c, float t) {
  fill_rect({r.x, r.y, r.w, t}, c);
  fill_rect({r.x, r.y + r.h - t, r.w, t}, c);
  fill_rect({r.x, r.y + t, t, r.h - 2 * t}, c);
  fill_rect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

// Finds the SDL texture for a picture by its id. A new version of the same size is uploaded into
// the existing texture, while a new size needs a new texture. w and h are set only when the result
// is not null.
SDL_Texture* Renderer::texture_for(const Texture& t, int& w, int& h) {
  const Picture& p = t.picture();
  if (p.empty()) return nullptr;
  CachedTexture& c = textures_[t.id()];
  c.last_used = frames_drawn_;
  if (c.texture && (c.w != p.width || c.h != p.height)) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture) {
    c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
    if (!c.texture) return nullptr;
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    c.w = p.width;
    c.h = p.height;
    c.version = 0;
  }
  if (c.version != t.version()) {
    SDL_UpdateTexture(c.texture, nullptr, p.rgba.data(), p.width * 4);
    c.version = t.version();
  }
  w = c.w;
  h = c.h;
  return c.texture;
}

void Renderer::draw_texture(const Texture& t, const Rect& dst, Color tint, float rotation) {
  int w, h;
  SDL_Texture* tex = texture_for(t, w, h);
  if (!tex || tint.a <= 0) return;
  SDL_SetTextureColorMod(tex, channel(tint.r), channel(tint.g), channel(tint.b));
  SDL_SetTextureAlphaMod(tex, channel(tint.a));
  // An opaque picture at full alpha hides what is below it, so it can be copied without blending.
  SDL_SetTextureBlendMode(tex, t.opaque() && tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  if (rotation != 0) SDL_RenderCopyExF(renderer_, tex, nullptr, &d, rotation, nullptr, SDL_FLIP_NONE);
  else SDL_RenderCopyF(renderer_, tex, nullptr, &d);
}

void Renderer::draw_texture_part(const Texture& t, const Rect& f, const Rect& dst, Color tint) {
  int w, h;
  SDL_Texture* tex = texture_for(t, w, h);
  if (!tex || tint.a <= 0) return;
  SDL_SetTextureColorMod(tex, channel(tint.r), channel(tint.g), channel(tint.b));
  SDL_SetTextureAlphaMod(tex, channel(tint.a));
  // f holds fractions of the picture: x 0.25 of a 400 wide picture starts at pixel 100. A slice
  // that rounds down to nothing still takes one pixel.
  SDL_Rect s{static_cast<int>(f.x * w), static_cast<int>(f.y * h), std::max(1, static_cast<int>(f.w * w)),
             std::max(1, static_cast<int>(f.h * h))};
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderCopyF(renderer_, tex, &s, &d);
}

// The key holds what changes the rendered pixels. Colour and vertical alignment are left out, as
// draw_text() applies them afterwards, and so is the scale, since a change of it drops all texts.
// The result points into texts_ and must not be kept past drop_texts() or evict_unused().
const Renderer::CachedText* Renderer::text_texture(const std::string& text, const TextStyle& style, int wrap) {
  std::string key = std::to_string(style.size) + (style.bold ? "b" : "r") + std::to_string(wrap) + "|" +
                    std::to_string(static_cast<int>(style.h)) + "|" + text;
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.last_used = frames_drawn_;
    return &it->second;
  }
  // Size 20 at scale 1.5 is rasterised as 30, so the glyphs stay sharp in an enlarged window.
  TTF_Font* f = font(static_cast<int>(std::lround(style.size * text_scale_)), style.bold);
  if (!f) return nullptr;
  if (wrap > 0) wrap = std::max(1, static_cast<int>(std::floor(wrap * text_scale_)));
  // The alignment is a setting of the shared font object, so it is set before each rendering;
  // another text may have left a different one.
  TTF_SetFontWrappedAlign(f, style.h == HAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                             : style.h == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_LEFT);
  // White lets the colour modulation in draw_text() produce the wanted colour exactly. A wrap of 0
  // breaks only at line breaks in the text.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(0, wrap)));
  if (!s) return nullptr;
  CachedText c;
  c.texture = SDL_CreateTextureFromSurface(renderer_, s);
  c.w = s->w;
  c.h = s->h;
  c.last_used = frames_drawn_;
  SDL_FreeSurface(s);
  if (!c.texture) return nullptr;
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  return &(texts_[key] = c);
}

namespace {

// Texts up to this size are drawn whole without a look; they always fit a texture.
constexpr std::size_t kShortTextBytes = 512;

// The byte length of the first `chars` characters of UTF-8 text (all of it when shorter).
std::size_t utf8_prefix(std::string_view text, std::size_t chars) {
  // Stops at the first byte of the character after the last wanted one, so no character is split:
  // "né" is three bytes, and one character gives 1, two give 3.
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) continue;  // continuation byte
    if (seen++ == chars) break;
  }
  return at;
}

// The byte length before the n-th line break (all of the text when it has fewer).
std::size_t before_line(std::string_view text, std::size_t n) {
  // The n-th break itself is left out: for "a\nb\nc" and n = 2 the result is 3, which keeps
  // "a\nb".
  std::size_t at = 0;
  for (std::size_t breaks = 0; at < text.size(); ++at) {
    if (text[at] == '\n' && ++breaks == n) break;
  }
  return at;
}

}  // namespace

// The start of a long text that can show: one line no wider than twice the screen, or the wrapped
// lines that fill the screen's height. A name of 100 000 characters would otherwise be rendered
// whole, into a surface larger than any texture, again in every frame.
std::size_t Renderer::visible_length(const std::string& text, const TextStyle& style, int wrap) {
  if (text.size() <= kShortTextBytes) return text.size();
  // The unscaled size is used, so the estimate is in logical pixels and the cut does not depend on
  // the window's size.
  TTF_Font* f = font(style.size, style.bold);
  if (!f) return text.size();
  // A height of 720 with a line skip of 28 gives 25 + 2 = 27 lines; the extra ones cover the line
  // cut off at the edge. With a wrap of 300 the budget below is then 300 * 27 = 8100 pixels of
  // text.
  const int lines = wrap > 0 ? static_cast<int>(size_.y) / std::max(1, TTF_FontLineSkip(f)) + 2 : 1;
  const int width = wrap > 0 ? wrap * lines : static_cast<int>(size_.x) * 2;
  // Every character that shows takes at least a pixel: a first cut without measuring.
  std::string part = text.substr(0, std::min(utf8_prefix(text, static_cast<std::size_t>(width)),
                                             before_line(text, static_cast<std::size_t>(lines))));
  int extent = 0, count = 0;
  // Measures the first cut as one long line and counts the characters that fit the width. If
  // measuring fails, the first cut is used as it is.
  if (TTF_MeasureUTF8(f, part.c_str(), width, &extent, &count) != 0) return part.size();
  // One character more than fits, so the one crossing the limit is kept.
  return utf8_prefix(part, static_cast<std::size_t>(count) + 1);
}

void Renderer::draw_text(const std::string& whole, const TextStyle& style, const Rect& box, Color c) {
  if (whole.empty() || c.a <= 0) return;
  // At least 1, because 0 would turn wrapping off for a box without width.
  int wrap = style.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
  const std::size_t shown = visible_length(whole, style, wrap);
  const std::string cut = shown < whole.size() ? whole.substr(0, shown) : std::string();
  const std::string& text = shown < whole.size() ? cut : whole;
  const CachedText* t = text_texture(text, style, wrap);
  if (!t) return;
  // The texture is in output pixels; dividing by the scale returns to the logical units of the
  // box. A 120 wide text centred in a 200 wide box then starts 40 from its left edge, and a text
  // wider than the box sticks out on both sides.
  float w = t->w / text_scale_, h = t->h / text_scale_;
  float x = box.x, y = box.y;
  if (style.h == HAlign::Center) x = box.x + (box.w - w) / 2;
  if (style.h == HAlign::Right) x = box.x + box.w - w;
  if (style.v == VAlign::Middle) y = box.y + (box.h - h) / 2;
  if (style.v == VAlign::Bottom) y = box.y + box.h - h;
  SDL_SetTextureColorMod(t->texture, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t->texture, channel(c.a));
  // On whole output pixels, so each glyph pixel lands on one screen pixel.
  SDL_FRect d{std::round(x * text_scale_) / text_scale_, std::round(y * text_scale_) / text_scale_, w, h};
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &d);
}

// Measures by rendering into the same cache that drawing uses, so drawing the same text and style
// next reuses the texture. The trials of a fitting label therefore leave entries behind until they
// are evicted. Text that cannot be rendered measures as zero.
Vec2 Renderer::measure_text(const std::string& text, const TextStyle& style, float wrap_width) {
  if (text.empty()) return {0, 0};
  const CachedText* t = text_texture(text, style, style.wrap ? std::max(1, static_cast<int>(wrap_width)) : 0);
  return t ? Vec2{t->w / text_scale_, t->h / text_scale_} : Vec2{0, 0};
}

void Renderer::drop_texts() {
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  texts_.clear();
}

// The window's output pixels per logical pixel; a change re-rasterises the text at the new scale.
void Renderer::follow_output_scale() {
  if (!window_) return;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
  // The smaller ratio matches SDL's logical scaling: a 1280 by 720 size on a 1920 by 1440 output
  // gives min(1.5, 2) = 1.5. The limits bound the size of the text textures.
  float scale = std::clamp(std::min(ow / size_.x, oh / size_.y), 0.25f, 4.f);
  // Tiny differences are ignored, since a change of scale throws away the whole text cache.
  if (std::fabs(scale - text_scale_) < 0.001f) return;
  text_scale_ = scale;
  drop_texts();
}

// Asks the font for the size without making a texture, using the same scaled size as drawing does.
float Renderer::text_width(const std::string& text, const TextStyle& style) {
  TTF_Font* f = text.empty() ? nullptr : font(static_cast<int>(std::lround(style.size * text_scale_)), style.bold);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w) / text_scale_;
}

TextureRef Renderer::sprite(const std::string& asset_path) {
  auto it = sprites_.find(asset_path);
  if (it != sprites_.end()) return it->second;
  TextureRef ref;
  std::string full = asset_path.empty() || asset_path[0] == '/' ? asset_path : assets_dir_ + "/" + asset_path;
  if (auto pic = load_picture_file(full)) ref = std::make_shared<Texture>(std::move(*pic));
  // A picture that failed to load is stored as a null reference, so later calls return at once
  // without reading the disk. Sprites stay here for the renderer's lifetime.
  sprites_[asset_path] = ref;
  return ref;
}

void Renderer::apply_clip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r = to_sdl(clips_.back());
  SDL_RenderSetClipRect(renderer_, &r);
}

void Renderer::push_clip(const Rect& r) {
  // Each entry is already cut to the ones below it, so the top alone is the visible area and
  // popping it restores the parent's clip.
  clips_.push_back(clips_.empty() ? r : clips_.back().intersect(r));
  apply_clip();
}

void Renderer::pop_clip() {
  if (!clips_.empty()) clips_.pop_back();
  apply_clip();
}

namespace {
bool overlaps(const Rect& a, const Rect& b) {
  // Rects that only touch at an edge do not count as overlapping.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

// Draws the object's own widgets first and its children after, so children appear on top of their
// parent. An inactive object hides its whole subtree.
void Renderer::draw_object(Object& o) {
  if (!o.active_self() || o.destroying()) return;
  Rect rect = o.screen_rect();
  // Inside a clip (a scrolled list), a row scrolled out of it draws nothing of its own; its
  // children are still visited, as they may sit elsewhere.
  const bool hidden = !clips_.empty() && o.accumulated_rotation() == 0 && !overlaps(clips_.back(), rect);
  bool clip = false;
  for (auto& c : o.components()) {
    auto* w = dynamic_cast<Widget*>(c.get());
    if (!w || !w->enabled()) continue;
    if (!hidden) w->draw(*this, rect);
    // Collected even for a hidden object, so its children are still clipped; a disabled widget
    // does not clip.
    clip = clip || w->clips_children();
  }
  if (clip) push_clip(rect);
  for (std::size_t i = 0; i < o.children().size(); ++i) draw_object(*o.children()[i]);
  if (clip) pop_clip();
}

void Renderer::draw_frame(Engine& engine) {
  // Counted first, so whatever this frame draws is stamped with its number.
  ++frames_drawn_;
  // Must come before any drawing: a changed scale destroys the cached texts.
  follow_output_scale();
  SDL_SetRenderDrawColor(renderer_, 245, 245, 248, 255);
  SDL_RenderClear(renderer_);
  auto draw_scene = [&](const Scene& s) {
    for (Object* r : roots_in_draw_order(s)) draw_object(*r);
  };
  for (Scene* s : engine.scenes().loaded()) draw_scene(*s);
  // The persistent scene comes last and so lies above the loaded ones.
  draw_scene(engine.scenes().persistent());
  clips_.clear();
  apply_clip();
  // Sweeping every 300 frames and keeping what was used in the last 600 means a texture last used
  // in frame 299 goes at 900, and one used in frame 300 goes at 1200.
  if (frames_drawn_ % 300 == 0) evict_unused();
}

void Renderer::evict_unused() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frames_drawn_ - it->second.last_used > 600) {
      SDL_DestroyTexture(it->second.texture);
      // erase() returns the next entry, as the iterator to the removed one is no longer valid.
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frames_drawn_ - it->second.last_used > 600) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// SDL does not guarantee the back buffer's content after this, so a window's pixels have to be
// read before it.
void Renderer::present() { SDL_RenderPresent(renderer_); }

Picture Renderer::read_pixels() {
  Picture p;
  p.width = static_cast<int>(size_.x);
  p.height = static_cast<int>(size_.y);
  p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
  if (surface_) {
    SDL_LockSurface(surface_);
    // Copied row by row because a surface row may be padded, making its pitch larger than width *
    // 4.
    for (int y = 0; y < p.height; ++y)
      std::memcpy(&p.rgba[static_cast<std::size_t>(y) * p.width * 4],
                  static_cast<Uint8*>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch,
                  static_cast<std::size_t>(p.width) * 4);
    SDL_UnlockSurface(surface_);
  } else {
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, p.rgba.data(), p.width * 4);
  }
  return p;
}

bool Renderer::save_png(const std::string& path) {
  Picture p = read_pixels();
  auto bytes = encode_png(p);
  if (bytes.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first in the test, so the file is closed even after a short write. A failing
  // close also counts, since buffered bytes may reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

// Undoes the scaling and the centring bars. With a logical size of 1280 by 720 in a 1920 by 1440
// window the scale is 1.5 and the top bar 180, so (960, 720) becomes (640, 360). Points on the
// bars fall outside the logical area, and offscreen coordinates pass through unchanged.
Vec2 Renderer::to_logical(float x, float y) const {
  if (!window_) return {x, y};
  int ww, wh;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (ww <= 0 || wh <= 0) return {x, y};
  float scale = std::min(ww / size_.x, wh / size_.y);
  float ox = (ww - size_.x * scale) / 2, oy = (wh - size_.y * scale) / 2;
  return {(x - ox) / scale, (y - oy) / scale};
}

}  // namespace platform
