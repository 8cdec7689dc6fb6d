#pragma once
// Picture coding: PNG or JPEG bytes in, RGBA pictures out; PNG bytes out. Backed by SDL2_image,
// which needs no video subsystem, so it works headless and before (or without) SDL_Init.
// SDL2_image sets its loaders up on first use without a lock: call these from the interface
// thread (or from one thread at a time).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/picture.h"

namespace platform {

// The largest width and height decoded. Pictures come from outside: a small file can claim
// 30000 x 30000 pixels, gigabytes once decoded, so the size is read from the header first.
inline constexpr int kMaxPictureSide = 4096;

// Decodes PNG or JPEG bytes; nullopt when the bytes are not a PNG or JPEG picture SDL2_image can
// read, or when their header gives a side of more than kMaxPictureSide pixels.
std::optional<Picture> decode_picture(const std::vector<std::uint8_t>& bytes);

// Encodes the picture as PNG; empty when the picture is empty or inconsistent.
std::vector<std::uint8_t> encode_png(const Picture& picture);

// Reads and decodes a PNG or JPEG file; nullopt when it is missing or not a picture.
std::optional<Picture> load_picture_file(const std::string& path);

}  // namespace platform
