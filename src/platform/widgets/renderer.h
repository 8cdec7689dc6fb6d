#pragma once
// Draws the loaded scenes with SDL2: in a window, or headless into a software surface (tests,
// scripted runs). Text uses DejaVu Sans found through fontconfig. Every frame can be saved as PNG.
// The window scales the 1280 x 720 canvas to its size; text is rasterised at the window's own
// scale and drawn pixel for pixel, so it stays sharp in a window resized up or down.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/picture.h"
#include "platform/scene/geometry.h"
#include "platform/widgets/texture.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

class Engine;
class Object;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  int size = 24;
  bool bold = false;
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Top;
  bool wrap = true;
};

class Renderer {
  // Only create() makes a Renderer: the key is a type nobody else can name.
  struct Key {
    explicit Key() = default;
  };

 public:
  enum class Mode { Window, Headless };

  explicit Renderer(Key) {}

  // Returns null (and logs why) when SDL or the font cannot be set up.
  static std::unique_ptr<Renderer> create(Mode mode, Vec2 logical_size, std::string assets_dir,
                                          const std::string& title = "Estante");
  ~Renderer();

  Mode mode() const { return mode_; }
  SDL_Window* window() const { return window_; }
  Vec2 logical_size() const { return size_; }

  // Primitives for widgets, in logical pixels.
  void fill_rect(const Rect& r, Color c);
  void outline_rect(const Rect& r, Color c, float thickness = 1);
  void draw_texture(const Texture& t, const Rect& dst, Color tint, float rotation = 0);
  void draw_texture_part(const Texture& t, const Rect& src_fraction, const Rect& dst, Color tint);
  void draw_text(const std::string& text, const TextStyle& style, const Rect& box, Color c);
  Vec2 measure_text(const std::string& text, const TextStyle& style, float wrap_width);
  // The width of one unwrapped line, without drawing it.
  float text_width(const std::string& text, const TextStyle& style);
  // A picture of the application's own assets ("images/capa1.png"), loaded once; null if missing.
  TextureRef sprite(const std::string& asset_path);
  void push_clip(const Rect& r);
  void pop_clip();

  // Draws every loaded scene (the current one, the ones on top, then the persistent overlay).
  void draw_frame(Engine& engine);
  void present();
  Picture read_pixels();
  bool save_png(const std::string& path);
  std::int64_t frames_drawn() const { return frames_drawn_; }

  // Converts window pixel coordinates to logical ones.
  Vec2 to_logical(float x, float y) const;

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    std::int64_t last_used = 0;
    int w = 0, h = 0;
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;  // in the texture's (the output's) pixels
    std::int64_t last_used = 0;
  };
  void follow_output_scale();
  void drop_texts();
  void draw_object(Object& o);
  SDL_Texture* texture_for(const Texture& t, int& w, int& h);
  TTF_Font* font(int size, bool bold);
  std::size_t visible_length(const std::string& text, const TextStyle& style, int wrap);
  const CachedText* text_texture(const std::string& text, const TextStyle& style, int wrap);
  void evict_unused();
  void apply_clip();

  Mode mode_ = Mode::Headless;
  Vec2 size_ = {1280, 720};
  std::string assets_dir_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string font_path_, bold_font_path_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::uint64_t, CachedTexture> textures_;
  std::map<std::string, CachedText> texts_;
  std::map<std::string, TextureRef> sprites_;
  std::vector<Rect> clips_;
  float text_scale_ = 1;  // output pixels per logical pixel
  std::int64_t frames_drawn_ = 0;
};

}  // namespace platform
