#pragma once
// A decoded picture: tightly packed 8-bit RGBA rows, top row first.

#include <cstdint>
#include <vector>

namespace platform {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace platform
