#pragma once
// Turns the body of a picture request into a picture.

#include "platform/io/picture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::net::detail {

std::optional<Picture> decode_body_picture(const std::vector<std::uint8_t>& bytes);

}  // namespace platform::net::detail
