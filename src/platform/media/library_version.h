#pragma once
// The version of the media library the player runs on, for --version.

#include <string>

namespace platform {

// "mpv 0.35.1 (client API 2.1)", or "not available" when the library cannot be started.
std::string media_library_version();

}  // namespace platform
