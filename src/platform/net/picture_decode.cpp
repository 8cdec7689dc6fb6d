/*
 * Passes the body to the platform's codec and returns its answer unchanged, empty included.
 */
#include "platform/net/picture_decode.h"

#include "platform/io/picture_codec.h"

namespace platform::net::detail {

std::optional<Picture> decode_body_picture(const std::vector<std::uint8_t>& bytes) {
  return decode_picture(bytes);
}

}  // namespace platform::net::detail
