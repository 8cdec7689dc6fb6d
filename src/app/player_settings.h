#pragma once
// Everything the player is set up with: the platform's settings and the system's own, both read
// from one config file and one list of --set flags. Each key goes to the record that knows it;
// a key that neither knows is refused by name, as a bad value is, so the file and the flags keep
// one list of keys (README, usage()).

#include <string>
#include <string_view>

#include "core/ajustes.h"
#include "platform/host/settings.h"

namespace app {

struct PlayerSettings {
  platform::Settings host;  // folders, HTTPS checks, the device stand-in, the host's own facts
  core::Ajustes school;     // the school's servers, select key, sites and the system's timings

  // Sets one setting of either record from its text; on error nothing changes.
  platform::SettingsError apply(std::string_view key, std::string_view value);
  // Applies every line of the config file in order; stops at the first bad line (file and line).
  platform::SettingsError read_config(const std::string& path);
  // Every setting of both records, one "key = value" line each; the select key is redacted.
  std::string describe_safe() const;
};

}  // namespace app
