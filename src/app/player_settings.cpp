/*
 * Sends each setting to one of two records, by the same route for config lines and flags.
 */
#include "app/player_settings.h"

namespace app {

platform::SettingsError PlayerSettings::apply(std::string_view key, std::string_view value) {
  // Asked first, so a key known to both would reach the school's record alone.
  if (core::Ajustes::knows(key)) return school.apply(key, value);
  return host.apply(key, value);  // refuses a key neither knows
}

platform::SettingsError PlayerSettings::read_config(const std::string& path) {
  return platform::read_config_file(path, [this](std::string_view key, std::string_view value) { return apply(key, value); });
}

std::string PlayerSettings::describe_safe() const { return school.describe_safe() + "\n" + host.describe_safe(); }

}  // namespace app
