// SDL2_image backend of the picture codec. Decoding reads the size from the PNG or JPEG header
// first and refuses a picture beyond the bound before SDL2_image allocates anything, then goes
// through an SDL surface converted to RGBA32 (byte order R, G, B, A on every host); encoding
// writes PNG into a growing memory stream.

#include "platform/io/picture_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace platform {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Rows are copied singly because an SDL surface may pad them: at width 3 a row has 12 bytes of
// pixels, but with a pitch of 16 row 2 is read from byte 32 and stored at byte 24. The lock must
// come before pixels is read, as SDL requires for some surfaces.
Picture picture_from_rgba_surface(SDL_Surface* surface) {
  Picture picture;
  picture.width = surface->w;
  picture.height = surface->h;
  const std::size_t row_bytes = static_cast<std::size_t>(surface->w) * 4;
  picture.rgba.resize(row_bytes * static_cast<std::size_t>(surface->h));
  SDL_LockSurface(surface);
  const auto* source = static_cast<const std::uint8_t*>(surface->pixels);
  for (int row = 0; row < surface->h; ++row) {
    std::memcpy(picture.rgba.data() + row_bytes * static_cast<std::size_t>(row),
                source + static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(row),
                row_bytes);
  }
  SDL_UnlockSurface(surface);
  return picture;
}

// An SDL write stream that appends to a byte vector (SDL_RWFromMem needs its size up front).
struct GrowingBuffer {
  std::vector<std::uint8_t> bytes;
  // May lie past the end after a seek; the next write then grows the vector and zero-fills the
  // gap.
  std::size_t position = 0;
};

GrowingBuffer* buffer_of(SDL_RWops* stream) {
  return static_cast<GrowingBuffer*>(stream->hidden.unknown.data1);
}

Sint64 buffer_size(SDL_RWops* stream) { return static_cast<Sint64>(buffer_of(stream)->bytes.size()); }

// Returns the new position as SDL expects, or -1 through SDL_SetError when the target is negative.
// RW_SEEK_SET needs no branch because base starts at 0.
Sint64 buffer_seek(SDL_RWops* stream, Sint64 offset, int whence) {
  GrowingBuffer* buffer = buffer_of(stream);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(buffer->position);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(buffer->bytes.size());
  if (base + offset < 0) return SDL_SetError("seek before start");
  buffer->position = static_cast<std::size_t>(base + offset);
  return base + offset;
}

// The stream is for writing only: zero objects read tells SDL that there is nothing to get.
size_t buffer_read(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Overwrites from the position and grows only by what is lacking: with 10 bytes held and position
// 4, writing 3 objects of 4 bytes leaves 16 bytes. SDL expects the number of objects back, not of
// bytes.
size_t buffer_write(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  GrowingBuffer* buffer = buffer_of(stream);
  const std::size_t length = size * count;
  if (buffer->position + length > buffer->bytes.size()) buffer->bytes.resize(buffer->position + length);
  std::memcpy(buffer->bytes.data() + buffer->position, data, length);
  buffer->position += length;
  return count;
}

// Frees the stream object alone; the GrowingBuffer belongs to whoever opened the stream.
int buffer_close(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

// The stream keeps a bare pointer to the buffer, so the buffer must neither move nor die before
// the stream is closed.
SDL_RWops* open_growing_stream(GrowingBuffer& buffer) {
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) return nullptr;
  stream->size = buffer_size;
  stream->seek = buffer_seek;
  stream->read = buffer_read;
  stream->write = buffer_write;
  stream->close = buffer_close;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &buffer;
  return stream;
}

// Unsigned and 32 bits wide, so that any side a PNG header can state is compared with the bound
// before it could turn negative as an int.
struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The caller must have checked that the bytes exist; up to 4 fit the result. Bytes 0x01 0x00 give
// 256.
std::uint32_t big_endian(const std::vector<std::uint8_t>& bytes, std::size_t at, int length) {
  std::uint32_t value = 0;
  for (int i = 0; i < length; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// PNG: the signature, then the IHDR chunk with width and height.
std::optional<PictureSize> png_size(const std::vector<std::uint8_t>& bytes) {
  static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height (4),
  // which puts the type at 12, the width at 16 and the height at 20.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  return PictureSize{big_endian(bytes, 16, 4), big_endian(bytes, 20, 4)};
}

// The three markers left out lie in the same range but start no frame: 0xc4 defines Huffman
// tables, 0xc8 is reserved and 0xcc sets arithmetic coding conditions.
bool is_start_of_frame(std::uint8_t marker) {
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// JPEG: the segments after the start of image, up to the first start of frame.
std::optional<PictureSize> jpeg_size(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xff) return std::nullopt;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
      at += 2;
      continue;
    }
    const std::size_t length = big_endian(bytes, at + 2, 2);
    if (is_start_of_frame(marker)) {
      // A frame header needs 7 bytes from its length field on: length (2), precision (1), height
      // (2) and width (2). Height comes before width, hence at + 5 and at + 7.
      if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
      return PictureSize{big_endian(bytes, at + 7, 2), big_endian(bytes, at + 5, 2)};
    }
    // The length counts its own two bytes, so less than 2 is malformed. After end of image (0xd9)
    // or start of scan (0xda) there are no more plain segments to walk.
    if (length < 2 || marker == 0xd9 || marker == 0xda) return std::nullopt;  // no frame first
    // The 2 is for the marker, which the length leaves out: a segment at 2 with length 16 is
    // followed by one at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

// A missing size fails first, so bytes that are neither PNG nor JPEG stop here too. Zero sides are
// refused as well, which JPEG headers can carry.
bool within_bound(const std::optional<PictureSize>& size) {
  const auto side_ok = [](std::uint32_t side) {
    return side > 0 && side <= static_cast<std::uint32_t>(kMaxPictureSide);
  };
  return size && side_ok(size->width) && side_ok(size->height);
}

}  // namespace

std::optional<Picture> decode_picture(const std::vector<std::uint8_t>& bytes) {
  std::optional<PictureSize> size = png_size(bytes);
  if (!size) size = jpeg_size(bytes);
  if (!within_bound(size)) return std::nullopt;
  // SDL reads the caller's bytes in place, so they must stay unchanged until the load is done.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return std::nullopt;
  // The 1 hands the stream over to be closed, on failure too.
  SurfacePtr decoded(IMG_Load_RW(stream, 1));
  if (!decoded) return std::nullopt;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return std::nullopt;
  return picture_from_rgba_surface(rgba.get());
}

std::vector<std::uint8_t> encode_png(const Picture& picture) {
  const std::size_t expected =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
  // The surface below uses the pixels in place and trusts the sizes given, so a vector that is too
  // short would be read past its end.
  if (picture.empty() || picture.rgba.size() != expected) return {};
  // SDL only reads the pixels here; the const_cast never leads to a write.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
      picture.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return {};
  GrowingBuffer buffer;
  SDL_RWops* stream = open_growing_stream(buffer);
  if (stream == nullptr) return {};
  // The save closes the stream, so it no longer points to the buffer when the bytes are moved out.
  if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0) return {};
  // The explicit move is needed because a member of a local is not moved implicitly on return.
  return std::move(buffer.bytes);
}

std::optional<Picture> load_picture_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  return decode_picture(bytes);
}

}  // namespace platform
