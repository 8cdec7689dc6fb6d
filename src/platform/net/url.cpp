/*
 * Turns addresses into two other forms: one with credentials, query and fragment cut out, and one
 * with troublesome bytes percent-escaped. The escaping path first asks has_scheme whether the
 * address is a file one, then passes each byte through needs_escape. No function keeps state
 * between calls.
 */
#include "platform/net/url.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace platform::net {
namespace {

constexpr std::string_view kSchemeEnd = "://";

std::string percent_escape(unsigned char c) {
  // Room for the percent sign, two hex digits and the terminating null: a space becomes %20.
  char escaped[4];
  std::snprintf(escaped, sizeof escaped, "%%%02X", c);
  return escaped;
}

bool needs_escape(unsigned char c, bool file_path) {
  // A percent sign passes unchanged, so escapes already present are not escaped twice.
  if (c <= 0x20 || c == 0x7f) return true;
  return file_path && (c == '#' || c == '?');
}

}  // namespace

std::string redact_url(std::string_view url) {
  const auto scheme_end = url.find(kSchemeEnd);
  if (scheme_end == std::string_view::npos) return std::string(url.substr(0, url.find_first_of("?#")));
  const auto authority_begin = scheme_end + kSchemeEnd.size();
  const auto authority_end = std::min(url.find_first_of("/?#", authority_begin), url.size());
  auto authority = url.substr(authority_begin, authority_end - authority_begin);
  // The last @ ends the user information: for u:p@q@host:80 the remainder is host:80.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  const auto path_end = std::min(url.find_first_of("?#", authority_end), url.size());
  std::string redacted(url.substr(0, authority_begin));
  redacted += authority;
  redacted += url.substr(authority_end, path_end - authority_end);
  return redacted;
}

bool has_scheme(std::string_view url, std::string_view scheme) {
  // Keeps url[i] in range below.
  if (url.size() < scheme.size() + kSchemeEnd.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != std::tolower(static_cast<unsigned char>(scheme[i])))
      return false;
  }
  return url.substr(scheme.size(), kSchemeEnd.size()) == kSchemeEnd;
}

std::string curl_address(std::string_view url) {
  const bool file_path = has_scheme(url, "file");
  std::string address;
  address.reserve(url.size());
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (needs_escape(c, file_path))
      address += percent_escape(c);
    else
      address += ch;
  }
  return address;
}

}  // namespace platform::net
