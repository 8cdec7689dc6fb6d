#pragma once
// JSON helpers that keep nlohmann's full header out of most files (it costs seconds per file).
//
// Records are nlohmann::ordered_json objects, so members keep the order they were set in, and are
// written with dump_compact(): no white space, and invalid UTF-8 replaced by U+FFFD instead of
// throwing (dump() with error_handler_t::replace). Files that build or read records include
// <nlohmann/json.hpp> themselves; headers only need this one.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace platform::json {

// True when the text is one complete JSON value (surrounding white space allowed).
bool is_valid(std::string_view text);

// The value as compact text, member order kept, invalid UTF-8 replaced.
std::string dump_compact(const nlohmann::ordered_json& value);

// Parses the text into value; false (value untouched) when it is not valid JSON. Never throws.
bool parse(std::string_view text, nlohmann::ordered_json& value);

}  // namespace platform::json
