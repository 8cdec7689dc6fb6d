/*
 * Maps an absolute path to one below the device root by text alone. components() splits the path
 * and resolves its pieces, and device_path() joins what is left onto the trimmed root, so the disk
 * is not read and links are not resolved.
 */
#include "platform/host/device_path.h"

#include <string_view>
#include <vector>

namespace platform {
namespace {

// The components of the path with ".", ".." and empty pieces resolved, never above the top.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::string device_path(const Settings& settings, const std::string& absolute) {
  std::string result = settings.device_root;
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  const std::vector<std::string_view> parts = components(absolute);
  for (std::string_view part : parts) {
    // With root "/" the slash is already there: "/" and "mnt" give "/mnt", not "//mnt".
    if (result.back() != '/') result += '/';
    result += part;
  }
  // "/" or "/a/../" leaves no parts and gives the bare root, without a final slash.
  if (!parts.empty() && absolute.ends_with('/')) result += '/';
  return result;
}

}  // namespace platform
