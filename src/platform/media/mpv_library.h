#pragma once
// libmpv is not linked into the binary: it brings ffmpeg, X11, Wayland, Vulkan, Lua and more, and
// relocating and starting them would be paid before main and before the first frame. It is opened
// at run time instead (the application starts that in the background right after its first frame,
// see AudioPlayer::warm_up). The mpv_* functions that the players call are defined in
// mpv_library.cpp and forward to the opened library; when it cannot be opened they fail as libmpv
// does when it cannot start (mpv_create returns NULL), and the players report their usual failure.

#include <string>

namespace platform::media {

// The library to open: a soname or a path (default "libmpv.so.2"). Set before the first use.
void set_media_library(const std::string& name);

// Starts opening the library on a worker thread; later calls do nothing.
void start_loading_media_library();
// Waits for the opening that start_loading_media_library() began, until its thread has ended; at
// the end of the process, so that no thread of the opening outlives main.
void finish_loading_media_library();

// Waits for the library (opening it here when nothing started it); true once it is open.
bool media_library_loaded();
// Makes the library's own state now, so that a static that is made after this call (and holds
// a core) is destroyed before it.
void make_media_library_state();

// Why it could not be opened ("" while it is open or not yet tried).
std::string media_library_error();

}  // namespace platform::media
