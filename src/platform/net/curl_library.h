#pragma once
// libcurl is not linked into the player: with OpenSSL, GnuTLS, Kerberos, LDAP, SSH and the rest
// it brings two dozen libraries whose loading and relocation would be paid before the first frame.
// It is opened at run time instead, on a worker started as the player starts, while the screen
// is being opened; the first request (in a later frame) finds it ready. The curl_* functions
// that the client calls are defined in curl_library.cpp and forward to the opened library; a
// call made before the library is open waits for it. When it cannot be opened they fail as curl
// does when it has no memory (NULL handles, CURLE_FAILED_INIT), so every request ends as a
// transport failure.

#include <string>

namespace platform::net {

// The library to open: a soname or a path (default "libcurl.so.4"). Set before the first use.
void set_network_library(const std::string& name);

// Starts opening the library (and curl's global start) on a worker thread; later calls do nothing.
void start_loading_network_library();
// Waits for the opening that start_loading_network_library() began, until its thread has ended; at
// the end of the process, so that no thread of the opening outlives main.
void finish_loading_network_library();

// Waits for the library (opening it here when nothing started it); true once it is open.
bool network_library_loaded();

// Why it could not be opened ("" while it is open or not yet tried).
std::string network_library_error();

}  // namespace platform::net
