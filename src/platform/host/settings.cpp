#include "platform/host/settings.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/host/install_location.h"
#include "platform/host/settings_values.h"

namespace platform {
namespace {
namespace values = settings_values;

// One setting: its key, how its text is taken in, and how it is shown in the log.
struct Field {
  std::string_view key;
  SettingsError (*parse)(Settings&, std::string_view);
  std::string (*show)(const Settings&);
};

SettingsError invalid(std::string_view key, std::string_view what) { return values::join({key, ": ", what}); }

template <typename T>
SettingsError take(std::string_view key, values::Parsed<T> parsed, T& field) {
  if (auto* error = std::get_if<std::string>(&parsed)) return invalid(key, *error);
  field = std::get<T>(std::move(parsed));
  return std::nullopt;
}

SettingsError take_text(std::string_view key, std::string_view value, bool valid, std::string_view form,
                        std::string& field) {
  if (!valid) return invalid(key, values::join({values::quoted(value), " is not ", form}));
  field = std::string(value);
  return std::nullopt;
}

const Field kFields[] = {
    {"production_server",
     [](Settings& s, std::string_view v) { return take("production_server", values::server_address(v, kProductionPort), s.production_server); },
     [](const Settings& s) { return s.production_server.authority(); }},
    {"video_server",
     [](Settings& s, std::string_view v) { return take("video_server", values::server_address(v, kVideoPort), s.video_server); },
     [](const Settings& s) { return s.video_server.authority(); }},
    {"probe_address",
     [](Settings& s, std::string_view v) { return take_text("probe_address", v, values::is_https_address(v), "an https:// address", s.probe_address); },
     [](const Settings& s) { return s.probe_address; }},
    {"recovery_site",
     [](Settings& s, std::string_view v) { return take_text("recovery_site", v, !v.empty(), "an address", s.recovery_site); },
     [](const Settings& s) { return s.recovery_site; }},
    {"platform_site",
     [](Settings& s, std::string_view v) { return take_text("platform_site", v, !v.empty(), "an address", s.platform_site); },
     [](const Settings& s) { return s.platform_site; }},
    {"select_key",
     [](Settings& s, std::string_view v) -> SettingsError {
       // The refusal does not echo the value: a key with one wrong letter is still a secret.
       if (!values::is_select_key(v)) return invalid("select_key", "must be 50 letters and digits");
       s.select_key = std::string(v);
       return std::nullopt;
     },
     [](const Settings&) { return std::string("(redacted)"); }},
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
    {"video_stall_seconds",
     [](Settings& s, std::string_view v) { return take("video_stall_seconds", values::whole_seconds(v), s.video_stall_seconds); },
     [](const Settings& s) { return std::to_string(s.video_stall_seconds); }},
    {"device_description",
     [](Settings& s, std::string_view v) { s.device_description = std::string(v); return SettingsError(); },
     [](const Settings& s) { return s.device_description; }},
};

std::string normalized_key(std::string_view key) {
  std::string normal(key);
  for (char& c : normal)
    if (c == '-') c = '_';
  return normal;
}

std::string_view trimmed(std::string_view text) {
  const auto blank = " \t\r\n";
  const size_t first = text.find_first_not_of(blank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

SettingsError apply_line(Settings& settings, std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::string("expected \"key = value\"");
  return settings.apply(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
}

}  // namespace

std::string ServerAddress::authority() const {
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
  return "device";
}

std::string default_data_folder() {
  if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && *data_home)
    return values::join({data_home, "/estante"});
  if (const char* home = std::getenv("HOME"); home && *home) return values::join({home, "/.local/share/estante"});
  return "estante-data";
}

std::string default_asset_folder() { return default_assets_folder() + "/packaged"; }

SettingsError Settings::apply(std::string_view key, std::string_view value) {
  const std::string wanted = normalized_key(key);
  for (const Field& field : kFields) {
    if (field.key != wanted) continue;
    Settings changed = *this;
    if (SettingsError error = field.parse(changed, value)) return error;
    *this = std::move(changed);
    return std::nullopt;
  }
  return values::join({"unknown setting ", values::quoted(key)});
}

SettingsError Settings::read_config(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    return values::join({"the config file ", path, " is a folder"});
  }
  std::ifstream in(path);
  if (!in) return values::join({"cannot read the config file ", path});
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string_view text = trimmed(line);
    if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text = trimmed(text.substr(3));
    if (text.empty() || text.starts_with('#')) continue;
    if (SettingsError error = apply_line(*this, text))
      return values::join({path, ":", std::to_string(number), ": ", *error});
  }
  return std::nullopt;
}

std::string Settings::describe_safe() const {
  std::string lines;
  for (const Field& field : kFields) {
    if (!lines.empty()) lines += '\n';
    lines += values::join({field.key, " = ", field.show(*this)});
  }
  return lines;
}

}  // namespace platform
