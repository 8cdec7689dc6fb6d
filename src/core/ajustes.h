#pragma once
// The system's own settings: the school's servers, the select access key, the sites its messages
// show and its own timings. Defaults are the demo's (the stand-in school server on loopback); the
// application reads them from the same config file and flags as the platform's settings, each key
// going to the record that knows it (platform/host/settings_table.h).
//
// Keys (a flag may spell them with "-" for "_"):
//   production_server  host[:port], HTTPS, port 175 unless given: web service and content files
//   video_server       host[:port], HTTP, port 80 unless given: video downloads
//   probe_address      https:// address of a site that always answers (reachability)
//   recovery_site      password-recovery site address, shown in a message
//   platform_site      platform site address, shown in a notice
//   select_key         50 letters and digits, sent with the book list request; never logged
//   video_stall_seconds  a video download that receives no byte for this long fails (default 30)

#include <string>
#include <string_view>

#include "platform/host/settings.h"
#include "platform/host/settings_table.h"

namespace core {

inline constexpr int kProductionPort = 175;
inline constexpr int kVideoPort = 80;
// The demo installation's select access key, which the stand-in school server accepts. It is a
// setting like any other: a real installation puts its own key in the config file.
inline constexpr std::string_view kDemoSelectKey = "estanteDemoSelectKey0123456789ABCDEFGHIJKLMNOPQRST";

struct Ajustes {
  platform::ServerAddress production_server = {"127.0.0.1", 8443};
  platform::ServerAddress video_server = {"127.0.0.1", 8080};
  std::string probe_address = "https://127.0.0.1:8443/probe";
  std::string recovery_site = "https://www.orlan.com.br/recuperar-senha";
  std::string platform_site = "https://plataforma.orlan.com.br";
  std::string select_key = std::string(kDemoSelectKey);
  int video_stall_seconds = 30;

  // Whether the key is one of these settings.
  static bool knows(std::string_view key);
  // Sets one setting from its text; on error nothing changes (a refused select key is not echoed).
  platform::SettingsError apply(std::string_view key, std::string_view value);
  // One "key = value" line per setting, for the log; the select key is redacted.
  std::string describe_safe() const;
};

}  // namespace core
