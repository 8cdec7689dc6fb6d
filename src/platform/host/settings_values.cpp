/*
 * Turns setting texts into typed values, or into a message that quotes the offending text. The
 * parsers return a Parsed variant and build their refusals with join() and quoted(), while the is_
 * functions only answer yes or no. Server addresses take the longest path: the text is split into
 * host and port, the host's characters are checked, and host_and_port() then fills in the default
 * port or parses the given one.
 */
#include "platform/host/settings_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform::settings_values {
namespace {

bool is_ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool is_host_name(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return is_ascii_alnum(c) || c == '-' || c == '.' || c == '_';
  });
}

bool is_ipv6(std::string_view host) {
  return host.find(':') != std::string_view::npos && std::all_of(host.begin(), host.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
  });
}

// from_chars skips no blanks and takes no "+", and the end check refuses "80x". A number too large
// for int sets error, so the range test never decides on an overflowed value.
Parsed<int> port(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535)
    return join({"port ", quoted(text), " is not a number from 1 to 65535"});
  return value;
}

// An empty port text means that none was given, so server_address() must refuse "host:" before
// calling this.
Parsed<ServerAddress> host_and_port(std::string_view host, std::string_view port_text, int default_port) {
  if (port_text.empty()) return ServerAddress{std::string(host), default_port};
  Parsed<int> parsed = port(port_text);
  if (auto* error = std::get_if<std::string>(&parsed)) return *error;
  return ServerAddress{std::string(host), std::get<int>(parsed)};
}

constexpr std::string_view kAddressForm = " is not host[:port] (an IPv6 address goes in brackets)";

}  // namespace

Parsed<ServerAddress> server_address(std::string_view text, int default_port) {
  const std::string refusal = join({quoted(text), kAddressForm});
  // For "[::1]:8443" close is 4, the host is "::1" and rest is ":8443". A lone ":" or other text
  // after the bracket is refused.
  if (text.starts_with('[')) {
    const size_t close = text.find(']');
    if (close == std::string_view::npos || !is_ipv6(text.substr(1, close - 1))) return refusal;
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return refusal;
    if (rest == ":") return refusal;
    return host_and_port(text.substr(1, close - 1), rest.empty() ? rest : rest.substr(1), default_port);
  }
  // Without a colon, npos makes the whole text the host. An unbracketed "::1" has its first colon
  // at 0, so the host is empty and refused.
  const size_t colon = text.find(':');
  std::string_view host = text.substr(0, colon);
  if (!is_host_name(host) || (colon != std::string_view::npos && colon + 1 == text.size()))
    return refusal;
  return host_and_port(host, colon == std::string_view::npos ? "" : text.substr(colon + 1), default_port);
}

Parsed<AudioOutput> audio_output(std::string_view text) {
  if (text == "device") return AudioOutput{AudioOutput::Kind::Device, ""};
  if (text == "null") return AudioOutput{AudioOutput::Kind::Null, ""};
  // The size test refuses "pcm:" without a file name.
  if (text.starts_with("pcm:") && text.size() > 4) return AudioOutput{AudioOutput::Kind::Pcm, std::string(text.substr(4))};
  return join({quoted(text), " is not device, null or pcm:FILE"});
}

Parsed<HostPlatform> host_platform(std::string_view text) {
  if (text == "desktop") return HostPlatform::Desktop;
  if (text == "android") return HostPlatform::Android;
  return join({quoted(text), " is not desktop or android"});
}

Parsed<int> whole_seconds(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 || value > 86400)
    return join({quoted(text), " is not a number of seconds from 1 to 86400"});
  return value;
}

// The pieces are views, so temporaries such as quoted(text) must live until the call's full
// expression ends, which they do when written inside the braces.
std::string join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out += piece;
  return out;
}

std::string quoted(std::string_view text) { return join({"\"", text, "\""}); }

bool is_select_key(std::string_view text) {
  return text.size() == 50 && std::all_of(text.begin(), text.end(), is_ascii_alnum);
}

bool is_https_address(std::string_view text) {
  constexpr std::string_view scheme = "https://";
  // Refuses the bare scheme and also keeps std::equal, which reads eight characters of text,
  // within its bounds.
  if (text.size() <= scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), text.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool is_package_name(std::string_view text) {
  // Refuses empty segments; a single word without a dot passes.
  if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != std::string_view::npos) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return is_ascii_alnum(c) || c == '_' || c == '.'; });
}

}  // namespace platform::settings_values
