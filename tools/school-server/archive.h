#pragma once
// Book archives, built with libzip from the content folder's lesson and exam folders and kept in
// its cache folder. An archive is built again when it is missing or older than its folders.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace school_server {

// A folder whose content goes into the archive below the entry folder `top` ("modulo1").
struct ArchiveSource {
  std::filesystem::path folder;
  std::string top;
};

class ArchiveCache {
 public:
  explicit ArchiveCache(std::filesystem::path folder);

  // The archive file `name` of the sources that exist, up to date; nothing when none exists or
  // the build failed (logged).
  std::optional<std::filesystem::path> archive(const std::string& name,
                                               const std::vector<ArchiveSource>& sources);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::mutex mutex_;  // one build at a time; a finished archive replaces the old one at once
};

// Writes the archive of the sources to `target`. Every entry is stored: the tracks are already
// compressed, and storing keeps the build as fast as a copy.
bool build_archive(const std::filesystem::path& target, const std::vector<ArchiveSource>& sources);

}  // namespace school_server
