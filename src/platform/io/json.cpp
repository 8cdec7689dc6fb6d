/*
 * Wraps nlohmann's checker, parser and writer so that malformed text yields false.
 */
#include "platform/io/json.h"

#include <nlohmann/json.hpp>

namespace platform::json {

bool is_valid(std::string_view text) { return nlohmann::ordered_json::accept(text); }

std::string dump_compact(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool parse(std::string_view text, nlohmann::ordered_json& value) {
  // With exceptions off, failure shows as a discarded value, which must be tested before the
  // caller's value is replaced.
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return false;
  value = std::move(parsed);
  return true;
}

}  // namespace platform::json
