#pragma once
// Address helpers of the HTTP client.

#include <string>
#include <string_view>

namespace platform::net {

// The address as it may appear in a log: scheme, host (and port) and path, without the user
// information, the query and the fragment. Login addresses carry the password in their query.
std::string redact_url(std::string_view url);

// Whether the address uses this scheme, in any letter case ("File://", "HTTPS://").
bool has_scheme(std::string_view url, std::string_view scheme);

// The address in the form curl accepts: a space or control character becomes a percent escape
// everywhere, and in a file:// address so do "#" and "?", which belong to the file's name there.
std::string curl_address(std::string_view url);

}  // namespace platform::net
