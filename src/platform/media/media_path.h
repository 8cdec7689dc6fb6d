#pragma once
// Turns the address a screen gives ("file:///a/b.ogg", "FILE://localhost/a/b.ogg" or a plain
// path) into the absolute path of a regular local file, or says why it cannot. Only local files
// reach the player core: an absolute path never reads as a protocol or a device to libmpv.

#include <optional>
#include <string>

namespace platform::media {

struct LocalPath {
  std::string path;   // absolute, when found
  std::string error;  // why not, otherwise
  bool ok() const { return error.empty(); }
};

// "file://" in any case is stripped (with an optional "localhost" host). A path that does not
// exist as written is tried once more with its %XX escapes decoded.
LocalPath local_media_path(const std::string& address);

}  // namespace platform::media
