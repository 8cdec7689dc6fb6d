/*
 * Rebuilds an archive name one component at a time into a fresh relative path, so only components
 * that passed the checks are copied into the result.
 */
#include "platform/io/zip_entry_path.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool starts_with_drive_letter(std::string_view name) {
  // The cast matters: std::isalpha is undefined for negative values, which a raw byte above 127
  // can be.
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

}  // namespace

std::optional<EntryPath> safe_entry_path(std::string_view name) {
  std::string unified(name);
  std::replace(unified.begin(), unified.end(), '\\', '/');
  if (unified.empty() || unified.front() == '/' || starts_with_drive_letter(unified)) {
    return std::nullopt;
  }
  EntryPath path;
  // Read before the loop drops the final slash: "a\.\b\" becomes "a/./b/", giving "a/b" and
  // is_folder true.
  path.is_folder = unified.back() == '/';
  std::string_view rest(unified);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") return std::nullopt;
    if (!path.relative.empty()) path.relative += '/';
    path.relative += component;
  }
  if (path.relative.empty()) return std::nullopt;
  return path;
}

}  // namespace platform
