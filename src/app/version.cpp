/*
 * Builds the version text by asking each library for its own version through its API.
 */
#include "app/version.h"

#include <SDL.h>
#include <curl/curl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <zip.h>

#include "platform/media/library_version.h"

#ifndef ESTANTE_VERSION
// Used only when the build does not define the version itself.
#define ESTANTE_VERSION "0.0.0"
#endif

namespace app {

const char* version() { return ESTANTE_VERSION; }

std::string version_report() {
  SDL_version sdl;
  // Asks the SDL library in use at run time, which can differ from the headers compiled against.
  SDL_GetVersion(&sdl);
  std::string r = std::string("estante ") + version() + "\n";
  r += "SDL2 " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." + std::to_string(sdl.patch) + "\n";
  r += "media: " + platform::media_library_version() + "\n";
  r += std::string("libcurl ") + curl_version_info(CURLVERSION_NOW)->version + "\n";
  r += std::string("libzip ") + zip_libzip_version() + "\n";
  r += std::string("SQLite ") + sqlite3_libversion() + "\n";
  r += std::string("libsodium ") + sodium_version_string() + "\n";
  return r;
}

}  // namespace app
