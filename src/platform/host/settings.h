#pragma once
// The platform's settings: where the application's files live, how HTTPS is checked, how the
// desktop stands in for the device, and what the host reports of itself. The system's own values
// (its servers, access key and sites) are not the platform's: they are a record of their own
// above it, read from the same config file and flags (settings_table.h).
//
// Keys (a flag may spell them with "-" for "_"):
//   data_folder        the application's private data folder
//   ca_file            certificate authorities for HTTPS ("" = the system's store)
//   device_root        absolute device paths ("/storage/sdcard0") are looked up below it
//   platform           "desktop" or "android" (report Android, for the device-only roads)
//   application_id     the package name the device reports (the per-application folders)
//   asset_folder       the packaged asset folder (video catalogue files)
//   audio_output       "device", "null" or "pcm:FILE"
//   device_description the operating system's description as the device reports it
//   media_library      the media library, opened at run time after the first frame

#include <string>
#include <string_view>

#include "platform/host/settings_table.h"

namespace platform {

// A server reached by host name (or address) and port.
struct ServerAddress {
  std::string host;
  int port = 0;

  // "host:port", with an IPv6 address in brackets ("[::1]:8443"), as it goes into an address.
  std::string authority() const;
  bool operator==(const ServerAddress&) const = default;
};

enum class HostPlatform { Desktop, Android };

struct AudioOutput {
  enum class Kind { Device, Null, Pcm };
  Kind kind = Kind::Device;
  std::string pcm_file;  // the WAV file written when kind is Pcm

  std::string text() const;  // "device", "null", "pcm:FILE"
};

std::string default_data_folder();   // $XDG_DATA_HOME/estante, else ~/.local/share/estante
std::string default_asset_folder();  // packaged/ of the installed or source-tree assets

struct Settings {
  std::string data_folder = default_data_folder();
  std::string ca_file;
  std::string device_root = "/";
  HostPlatform platform = HostPlatform::Desktop;
  std::string application_id = "br.com.orlan.estante";
  std::string asset_folder = default_asset_folder();
  AudioOutput audio_output;
  // What a device of the school's fleet reports as its operating system (the screens read the
  // Android API level from it).
  std::string device_description = "Android OS 9 / API-28 (PKQ1.180904.001)";
  std::string media_library = "libmpv.so.2";  // opened at run time, after the first frame

  bool android() const { return platform == HostPlatform::Android; }

  // Whether the key is one of these settings.
  static bool knows(std::string_view key);
  // Sets one setting from its text; on error nothing changes.
  SettingsError apply(std::string_view key, std::string_view value);
  // One "key = value" line per setting, for the log.
  std::string describe_safe() const;
};

}  // namespace platform
