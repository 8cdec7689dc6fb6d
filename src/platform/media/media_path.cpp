/*
 * Strips the scheme from an address, looks for a regular file under what is left, and makes the
 * path found absolute and normal. Each failure returns an empty path with a message instead of
 * throwing, since the file system calls take an error code.
 */
#include "platform/media/media_path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform::media {
namespace {

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

std::string strip_file_scheme(const std::string& address) {
  if (!starts_with_ignoring_case(address, "file://")) return address;
  std::string rest = address.substr(7);
  if (starts_with_ignoring_case(rest, "localhost/")) rest.erase(0, 9);
  return rest;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string percent_decoded(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two hex digits must follow: "a%20b" becomes "a b", while "%zz" or a "%" at the end is copied
    // unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool is_regular_file(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

LocalPath local_media_path(const std::string& address) {
  std::string path = strip_file_scheme(address);
  if (path.empty()) return {"", "empty media address"};
  if (!is_regular_file(path)) {
    // Decoding comes second, so a file really named "a%20b.ogg" is found before "a b.ogg".
    const std::string decoded = percent_decoded(path);
    if (decoded != path && is_regular_file(decoded)) path = decoded;
  }
  if (!is_regular_file(path)) return {"", "no such media file: " + path};
  std::error_code error;
  const auto absolute = std::filesystem::absolute(path, error);
  if (error) return {"", "cannot resolve media file: " + path};
  return {absolute.lexically_normal().string(), ""};
}

}  // namespace platform::media
