#pragma once
// Parsers for the values of settings, for the table of any settings record. Each returns the
// parsed value or an error text that says what form was expected; take() and take_text() turn
// that into a field's parse step.

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/host/settings.h"

namespace platform::settings_values {

template <typename T>
using Parsed = std::variant<T, std::string>;  // the value, or what is wrong with the text

// "host", "host:port", "[v6]" or "[v6]:port"; the host may hold letters, digits, "-", "." and
// "_" only, so it cannot change the address it is put into.
Parsed<ServerAddress> server_address(std::string_view text, int default_port);
Parsed<AudioOutput> audio_output(std::string_view text);
Parsed<HostPlatform> host_platform(std::string_view text);
Parsed<int> whole_seconds(std::string_view text);  // 1 to 86400

// The pieces end to end (appending, which keeps g++ 12's -Wrestrict false alarm away from
// `"text" + std::string` chains).
std::string join(std::initializer_list<std::string_view> pieces);
// The text in double quotes, for messages.
std::string quoted(std::string_view text);

bool is_select_key(std::string_view text);       // 50 ASCII letters and digits
bool is_https_address(std::string_view text);     // "https://" (any case) and a host
bool is_package_name(std::string_view text);      // "br.com.orlan.estante"

// "key: what" as a refusal.
inline SettingsError invalid(std::string_view key, std::string_view what) { return join({key, ": ", what}); }

// Stores a parsed value in the field, or refuses with the parser's text.
template <typename T>
SettingsError take(std::string_view key, Parsed<T> parsed, T& field) {
  if (auto* error = std::get_if<std::string>(&parsed)) return invalid(key, *error);
  field = std::get<T>(std::move(parsed));
  return std::nullopt;
}

// Stores the text when valid, or refuses: "key: "value" is not FORM".
inline SettingsError take_text(std::string_view key, std::string_view value, bool valid, std::string_view form,
                               std::string& field) {
  if (!valid) return invalid(key, join({quoted(value), " is not ", form}));
  field = std::string(value);
  return std::nullopt;
}

}  // namespace platform::settings_values
