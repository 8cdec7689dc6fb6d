/*
 * Reads a config file one line at a time and passes each trimmed key and value to a callback,
 * which alone decides whether they are acceptable. Failures travel back as text and gain the path
 * and line number on the way out. Nothing is rolled back here, so what the callback stored from
 * earlier lines stays when a later line fails.
 */
#include "platform/host/settings_table.h"

#include <filesystem>
#include <fstream>

#include "platform/host/settings_values.h"

namespace platform {
namespace {
namespace values = settings_values;

std::string_view trimmed(std::string_view text) {
  const auto blank = " \t\r\n";
  const size_t first = text.find_first_not_of(blank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// Only the first "=" splits the line: "a = b=c" gives key "a" and value "b=c".
SettingsError apply_line(std::string_view line, const ApplySetting& apply) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::string("expected \"key = value\"");
  return apply(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
}

}  // namespace

std::string normalized_setting_key(std::string_view key) {
  std::string normal(key);
  for (char& c : normal)
    if (c == '-') c = '_';
  return normal;
}

std::string unknown_setting(std::string_view key) { return values::join({"unknown setting ", values::quoted(key)}); }

SettingsError read_config_file(const std::string& path, const ApplySetting& apply) {
  std::error_code ignored;
  // Checked first because opening a folder can succeed on Linux and then look like an empty file.
  if (std::filesystem::is_directory(path, ignored)) {
    return values::join({"the config file ", path, " is a folder"});
  }
  std::ifstream in(path);
  if (!in) return values::join({"cannot read the config file ", path});
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string_view text = trimmed(line);
    // Trimmed again, since blanks behind the byte order mark were out of the first trim's reach.
    if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text = trimmed(text.substr(3));
    if (text.empty() || text.starts_with('#')) continue;
    if (SettingsError error = apply_line(text, apply))
      return values::join({path, ":", std::to_string(number), ": ", *error});
  }
  return std::nullopt;
}

}  // namespace platform
