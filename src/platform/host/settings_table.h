#pragma once
// What every settings record shares: a table of its fields (key, how the text is taken in, how
// the log shows it), a setting applied by key, the log's description, and the config file's
// lines. A record owns only its own keys; the application hands each key of one config file and
// one flag list to the record that knows it, so a key none knows is refused once, by name.
//
// Config file: one setting per line, "key = value"; blank lines and lines starting with "#" are
// skipped ("#" inside a value is part of it); an unknown key or a bad value is an error that names
// the file and the line. A flag may spell a key with "-" for "_".

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// What was wrong with a setting or a config file; empty when all went well.
using SettingsError = std::optional<std::string>;

template <typename Record>
struct SettingField {
  std::string_view key;
  SettingsError (*parse)(Record&, std::string_view);
  std::string (*show)(const Record&);
};

// "audio-output" -> "audio_output".
std::string normalized_setting_key(std::string_view key);
// The refusal of a key that no record knows: unknown setting "key".
std::string unknown_setting(std::string_view key);

template <typename Record>
bool has_setting(std::span<const SettingField<Record>> fields, std::string_view key) {
  const std::string wanted = normalized_setting_key(key);
  for (const auto& field : fields)
    if (field.key == wanted) return true;
  return false;
}

// Sets the field of key from its text; on an error (a bad value, a key not in the table) the
// record stays as it was.
template <typename Record>
SettingsError apply_setting(Record& record, std::span<const SettingField<Record>> fields, std::string_view key,
                            std::string_view value) {
  const std::string wanted = normalized_setting_key(key);
  for (const auto& field : fields) {
    if (field.key != wanted) continue;
    Record changed = record;
    if (SettingsError error = field.parse(changed, value)) return error;
    record = std::move(changed);
    return std::nullopt;
  }
  return unknown_setting(key);
}

// One "key = value" line per field, in the table's order, each value as its show() gives it.
template <typename Record>
std::string describe_settings(const Record& record, std::span<const SettingField<Record>> fields) {
  std::string lines;
  for (const auto& field : fields) {
    if (!lines.empty()) lines += '\n';
    lines += field.key;
    lines += " = ";
    lines += field.show(record);
  }
  return lines;
}

using ApplySetting = std::function<SettingsError(std::string_view key, std::string_view value)>;

// Hands every setting line of the config file, in order, to apply; stops at the first bad line
// with "PATH:LINE: what was wrong". A missing or unreadable file, or a folder, is an error too.
SettingsError read_config_file(const std::string& path, const ApplySetting& apply);

}  // namespace platform
