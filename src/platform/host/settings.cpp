/*
 * Ties each setting's key to the code that reads it from text and the code that shows it.
 * Settings::knows(), apply() and describe_safe() all hand the same table, kFields, to shared
 * templates, so a new row reaches the three together. The rest turns addresses and audio outputs
 * into text and picks default folders from the environment or the install location.
 */
#include "platform/host/settings.h"

#include <cstdlib>

#include "platform/host/install_location.h"
#include "platform/host/settings_values.h"

namespace platform {
namespace {
namespace values = settings_values;
using values::take;
using values::take_text;

// Each row holds the key, a function that takes the text into Settings and returns a
// SettingsError, and a function that gives the current value as text. Rows using take_text pass
// their own condition and a description of what is expected, such as a leading "/" for
// device_root. ca_file and device_description accept any text, even empty; an empty ca_file is
// shown as "(system store)". Whatever the last function returns goes into the description, so a
// secret value must not be returned there as it is.
const SettingField<Settings> kFields[] = {
    {"data_folder",
     [](Settings& s, std::string_view v) { return take_text("data_folder", v, !v.empty(), "a folder", s.data_folder); },
     [](const Settings& s) { return s.data_folder; }},
    {"ca_file",
     [](Settings& s, std::string_view v) { s.ca_file = std::string(v); return SettingsError(); },
     [](const Settings& s) { return s.ca_file.empty() ? std::string("(system store)") : s.ca_file; }},
    {"device_root",
     [](Settings& s, std::string_view v) { return take_text("device_root", v, v.starts_with('/'), "an absolute folder", s.device_root); },
     [](const Settings& s) { return s.device_root; }},
    {"platform",
     [](Settings& s, std::string_view v) { return take("platform", values::host_platform(v), s.platform); },
     [](const Settings& s) { return std::string(s.android() ? "android" : "desktop"); }},
    {"application_id",
     [](Settings& s, std::string_view v) { return take_text("application_id", v, values::is_package_name(v), "a package name", s.application_id); },
     [](const Settings& s) { return s.application_id; }},
    {"asset_folder",
     [](Settings& s, std::string_view v) { return take_text("asset_folder", v, !v.empty(), "a folder", s.asset_folder); },
     [](const Settings& s) { return s.asset_folder; }},
    {"media_library",
     [](Settings& s, std::string_view v) { return take_text("media_library", v, !v.empty(), "a library name or path", s.media_library); },
     [](const Settings& s) { return s.media_library; }},
    {"audio_output",
     [](Settings& s, std::string_view v) { return take("audio_output", values::audio_output(v), s.audio_output); },
     [](const Settings& s) { return s.audio_output.text(); }},
    {"device_description",
     [](Settings& s, std::string_view v) { s.device_description = std::string(v); return SettingsError(); },
     [](const Settings& s) { return s.device_description; }},
};

}  // namespace

std::string ServerAddress::authority() const {
  // A colon in the host marks an IPv6 address, which needs brackets to keep its colons apart from
  // the port's: "::1" with port 443 gives "[::1]:443", while "localhost" gives "localhost:443".
  const bool ipv6 = host.find(':') != std::string::npos;
  const std::string shown = ipv6 ? values::join({"[", host, "]"}) : host;
  return values::join({shown, ":", std::to_string(port)});
}

std::string AudioOutput::text() const {
  switch (kind) {
    case Kind::Device: return "device";
    case Kind::Null: return "null";
    case Kind::Pcm: return values::join({"pcm:", pcm_file});
  }
  // Reached only if kind holds a value outside the enum.
  return "device";
}

std::string default_data_folder() {
  // An empty variable counts as unset, otherwise the folder would become "/estante" at the top of
  // the file system.
  if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && *data_home)
    return values::join({data_home, "/estante"});
  if (const char* home = std::getenv("HOME"); home && *home) return values::join({home, "/.local/share/estante"});
  // With neither variable set, the folder is relative to the current working directory.
  return "estante-data";
}

std::string default_asset_folder() { return default_assets_folder() + "/packaged"; }

bool Settings::knows(std::string_view key) { return has_setting<Settings>(kFields, key); }

SettingsError Settings::apply(std::string_view key, std::string_view value) {
  return apply_setting<Settings>(*this, kFields, key, value);
}

std::string Settings::describe_safe() const { return describe_settings<Settings>(*this, kFields); }

}  // namespace platform
