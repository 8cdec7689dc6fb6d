// Stand-in used while the platform's picture codec is not part of the build: SDL2_image decodes.
#include "platform/net/picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform::net::detail {

std::optional<Picture> decode_body_picture(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  // The final 1 has SDL_image close the stream even when loading fails, so only the surface is
  // left to free.
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!loaded) return std::nullopt;
  // RGBA32 means bytes in R, G, B, A order on any endianness, hence four bytes a pixel below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  Picture picture;
  picture.width = rgba->w;
  picture.height = rgba->h;
  const auto row = static_cast<std::size_t>(rgba->w) * 4;
  picture.rgba.resize(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Surface rows may be padded, the picture's are not: at width 3, row 2 lands at byte 24 but is
  // read from 2 * pitch.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(picture.rgba.data() + row * static_cast<std::size_t>(y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return picture;
}

}  // namespace platform::net::detail
