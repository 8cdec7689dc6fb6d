/*
 * Builds a one-line description of the media library by starting a throwaway core with null
 * outputs, reading its version and destroying it.
 */
#include "platform/media/library_version.h"

#include <mpv/client.h>

#include "platform/media/mpv_library.h"

namespace platform {

std::string media_library_version() {
  const unsigned long api = mpv_client_api_version();
  // The major number sits in the upper 16 bits and the minor in the lower: 0x20001 gives "2.1".
  const std::string api_text = std::to_string(api >> 16) + "." + std::to_string(api & 0xffff);
  if (!media::media_library_loaded()) return "missing (" + media::media_library_error() + ")";
  mpv_handle* handle = mpv_create();
  if (!handle) return "not available (client API " + api_text + ")";
  std::string version = "libmpv";
  // The version property is there once the core is started; nothing is opened for it.
  for (const char* option : {"config", "terminal", "load-scripts"}) mpv_set_option_string(handle, option, "no");
  mpv_set_option_string(handle, "vo", "null");
  mpv_set_option_string(handle, "ao", "null");
  // If the core does not start or the property cannot be read, the plain "libmpv" stays.
  char* text = mpv_initialize(handle) >= 0 ? mpv_get_property_string(handle, "mpv-version") : nullptr;
  if (text) {
    version = text;  // "mpv 0.35.1"
    mpv_free(text);
  }
  mpv_terminate_destroy(handle);
  return version + " (client API " + api_text + ")";
}

}  // namespace platform
