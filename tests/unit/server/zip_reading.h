#pragma once
// Reads zip archives received by the tests, from memory, with libzip.

#include <optional>
#include <string>
#include <vector>

namespace server_test {

struct ZipEntry {
  std::string name;
  bool stored = false;  // no compression
  bool link = false;    // a symbolic-link entry (UNIX attributes)
};

// The entries in archive order; nothing when the bytes do not open as an archive.
std::optional<std::vector<ZipEntry>> zip_entries(const std::string& bytes);

// The content of the named entry; nothing when it is missing or cannot be read whole (a bad
// CRC shows at the end of the entry).
std::optional<std::string> zip_entry(const std::string& bytes, const std::string& name);

std::vector<std::string> names_of(const std::vector<ZipEntry>& entries);

}  // namespace server_test
