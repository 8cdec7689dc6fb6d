#pragma once
// The system's settings: the servers it talks to, the texts of addresses it shows, where its
// files live and how the desktop stands in for the device. Defaults are the demo's (the stand-in
// school server on loopback); a config file of "key = value" lines and command-line flags
// override them.
//
// Config file: one setting per line, "key = value"; blank lines and lines starting with "#" are
// skipped ("#" inside a value is part of it); an unknown key or a bad value is an error that names
// the file and the line. Keys (a flag may spell them with "-" for "_"):
//   production_server  host[:port], HTTPS, port 175 unless given: web service and content files
//   video_server       host[:port], HTTP, port 80 unless given: video downloads
//   probe_address      https:// address of a site that always answers (reachability)
//   recovery_site      password-recovery site address, shown in a message
//   platform_site      platform site address, shown in a notice
//   select_key         50 letters and digits, sent with the book list request; never logged
//   data_folder        the application's private data folder
//   ca_file            certificate authorities for HTTPS ("" = the system's store)
//   device_root        absolute device paths ("/storage/sdcard0") are looked up below it
//   platform           "desktop" or "android" (report Android, for the device-only roads)
//   application_id     the package name the device reports (the per-application folders)
//   asset_folder       the packaged asset folder (video catalogue files)
//   audio_output       "device", "null" or "pcm:FILE"
//   video_stall_seconds  a video download that receives no byte for this long fails (default 30)
//   device_description the operating system's description as the device reports it

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What was wrong with a setting or a config file; empty when all went well.
using SettingsError = std::optional<std::string>;

// A server reached by host name (or address) and port.
struct ServerAddress {
  std::string host;
  int port { 0 };

  // "host:port", with an IPv6 address in brackets ("[::1]:8443"), as it goes into an address.
  std::string authority() const;
  bool operator==(const ServerAddress&) const = default;
};

enum class HostPlatform { Desktop, Android };

struct AudioOutput {
  enum class Kind { Device, Null, Pcm };
  Kind kind { Kind::Device };
  std::string pcm_file;  // the WAV file written when kind is Pcm

  std::string text() const;  // "device", "null", "pcm:FILE"
};

inline constexpr int kProductionPort = 175;
inline constexpr int kVideoPort = 80;
// The demo installation's select access key, which the stand-in school server accepts. It is a
// setting like any other: a real installation puts its own key in the config file.
inline constexpr std::string_view kDemoSelectKey = "estanteDemoSelectKey0123456789ABCDEFGHIJKLMNOPQRST";

std::string default_data_folder();   // $XDG_DATA_HOME/estante, else ~/.local/share/estante
std::string default_asset_folder();  // packaged/ of the installed or source-tree assets

struct Settings {
  ServerAddress production_server { "127.0.0.1", 8443 };
  ServerAddress video_server { "127.0.0.1", 8080 };
  std::string probe_address { "https://127.0.0.1:8443/probe" };
  std::string recovery_site { "https://www.orlan.com.br/recuperar-senha" };
  std::string platform_site { "https://plataforma.orlan.com.br" };
  std::string select_key { kDemoSelectKey };
  std::string data_folder { default_data_folder() };
  std::string ca_file;
  std::string device_root { "/" };
  HostPlatform platform { HostPlatform::Desktop };
  std::string application_id { "br.com.orlan.estante" };
  std::string asset_folder { default_asset_folder() };
  // What a device of the school's fleet reports as its operating system (the screens read the
  // Android API level from it).
  std::string device_description { "Android OS 9 / API-28 (PKQ1.180904.001)" };
  AudioOutput audio_output;
  std::string media_library { "libmpv.so.2" };  // opened at run time, after the first frame
  int video_stall_seconds { 30 };

  bool android() const { return platform == HostPlatform::Android; }

  // Sets one setting from its text; on error nothing changes.
  SettingsError apply(std::string_view key, std::string_view value);
  // Applies every line of the config file in order; stops at the first bad line.
  SettingsError read_config(const std::string& path);
  // One "key = value" line per setting, for the log; the select key is redacted.
  std::string describe_safe() const;
};

}  // namespace platform
