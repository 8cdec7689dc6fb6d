/*
 * Turns fault specs such as "archive:reset:1000" into RouteFault values and back into text. The
 * name tables serve both directions: parsing searches them by name for the enum value, describing
 * searches them by value for the name. Parsing checks the route, then the kind, then whether the
 * two fit, and last the argument by the kind's own rule. The first check that fails supplies the
 * message.
 */
#include "school-server/faults.h"

#include <array>
#include <charconv>
#include <utility>

namespace school_server {
namespace {

constexpr std::array<std::pair<Route, std::string_view>, 9> kRoutes{{
    {Route::Version, "version"},
    {Route::Login, "login"},
    {Route::Books, "books"},
    {Route::Caminhos, "caminhos"},
    {Route::Modulov, "modulov"},
    {Route::Cover, "cover"},
    {Route::Archive, "archive"},
    {Route::Video, "video"},
    {Route::Probe, "probe"},
}};

constexpr std::array<std::pair<FaultKind, std::string_view>, 12> kKinds{{
    {FaultKind::Delay, "delay"},
    {FaultKind::Stall, "stall"},
    {FaultKind::Reset, "reset"},
    {FaultKind::Status, "status"},
    {FaultKind::NoLabel, "no-label"},
    {FaultKind::NoBrace, "no-brace"},
    {FaultKind::Swap, "swap"},
    {FaultKind::Trickle, "trickle"},
    {FaultKind::Huge, "huge"},
    {FaultKind::Drop, "drop"},
    {FaultKind::Rate, "rate"},
    {FaultKind::Chunked, "chunked"},
}};

// What a Chunked fault's argument names: the answers that lose their length.
constexpr std::string_view kChunkedHeadToo = "head";

constexpr std::array<std::pair<SwapKind, std::string_view>, 8> kSwaps{{
    {SwapKind::Climb, "climb"},
    {SwapKind::Absolute, "absolute"},
    {SwapKind::Link, "link"},
    {SwapKind::Corrupt, "corrupt"},
    {SwapKind::Truncated, "truncated"},
    {SwapKind::Overlap, "overlap"},
    {SwapKind::Ratio, "ratio"},
    {SwapKind::SizeLie, "size-lie"},
}};

// Key appears only in the return type, so it cannot be deduced and callers spell out both template
// arguments. The comparison is exact, case included.
template <typename Table, typename Key>
auto find_by_name(const Table& table, std::string_view name) -> std::optional<Key> {
  for (const auto& [key, key_name] : table)
    if (key_name == name) return key;
  return std::nullopt;
}

template <typename Table, typename Key>
std::string_view name_of(const Table& table, Key key) {
  for (const auto& [candidate, name] : table)
    if (candidate == key) return name;
  // Reached only by a value without a row in the table. A new enum value needs its row, or
  // describe() writes a name that cannot be parsed back.
  return "?";
}

std::optional<std::size_t> parse_number(std::string_view text) {
  std::size_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" gives 12 with end short of the
  // text, and comparing end refuses it. "-1" fails because the type is unsigned, and a number too
  // large for size_t sets ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Both parse_route_fault and describe ask this function, so a kind that must have a number when
// read also shows it when written.
bool needs_number(FaultKind kind) {
  return kind == FaultKind::Delay || kind == FaultKind::Stall || kind == FaultKind::Reset ||
         kind == FaultKind::Status || kind == FaultKind::Trickle || kind == FaultKind::Huge ||
         kind == FaultKind::Drop || kind == FaultKind::Rate;
}

// A kind that only makes sense on some routes is refused elsewhere, so a mistyped test fails
// loudly instead of silently serving the real answer.
bool fits_route(FaultKind kind, Route route) {
  switch (kind) {
    case FaultKind::NoLabel: return route == Route::Version || route == Route::Login;
    case FaultKind::NoBrace: return route == Route::Books;
    case FaultKind::Swap: return route == Route::Archive || route == Route::Video;
    case FaultKind::Chunked: return route == Route::Archive || route == Route::Video || route == Route::Cover;
    default: return true;
  }
}

std::optional<RouteFault> fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

std::string_view route_name(Route route) { return name_of(kRoutes, route); }

std::optional<Route> route_from_name(std::string_view name) {
  return find_by_name<decltype(kRoutes), Route>(kRoutes, name);
}

std::optional<RouteFault> parse_route_fault(std::string_view spec, std::string* error) {
  auto first = spec.find(':');
  if (first == std::string_view::npos) return fail(error, "expected ROUTE:KIND[:ARG]");
  // Only the first two colons split the text. In "archive:reset:1000" they are at 7 and 13, so the
  // kind is the 13 - 7 - 1 = 5 characters "reset". In "books:no-brace" there is no second one, the
  // kind runs to the end and arg_text stays unset.
  auto second = spec.find(':', first + 1);
  std::string_view route_text = spec.substr(0, first);
  std::string_view kind_text = spec.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  std::optional<std::string_view> arg_text;
  if (second != std::string_view::npos) arg_text = spec.substr(second + 1);

  auto route = route_from_name(route_text);
  if (!route) return fail(error, "unknown route \"" + std::string(route_text) + "\"");
  auto kind = find_by_name<decltype(kKinds), FaultKind>(kKinds, kind_text);
  if (!kind) return fail(error, "unknown fault kind \"" + std::string(kind_text) + "\"");
  if (!fits_route(*kind, *route))
    return fail(error, "fault " + std::string(kind_text) + " does not apply to route " +
                           std::string(route_text));

  // Kinds that use no argument keep arg 0 and swap Climb.
  RouteFault result{*route, Fault{*kind, 0, SwapKind::Climb}};
  if (needs_number(*kind)) {
    auto number = arg_text ? parse_number(*arg_text) : std::nullopt;
    if (!number) return fail(error, "fault " + std::string(kind_text) + " needs a number");
    if (*kind == FaultKind::Status && (*number < 100 || *number > 599))
      return fail(error, "status must be from 100 to 599");
    if (*kind == FaultKind::Rate && *number == 0) return fail(error, "rate must be above 0");
    result.fault.arg = *number;
  } else if (*kind == FaultKind::Chunked && arg_text) {
    if (*arg_text != kChunkedHeadToo) return fail(error, "chunked takes only \"head\"");
    result.fault.arg = 1;
  } else if (*kind == FaultKind::Swap) {
    // A bare "swap" means climb. That name is in the table, so the search can fail only when an
    // argument was given, which is why the message below may read *arg_text.
    auto swap = find_by_name<decltype(kSwaps), SwapKind>(kSwaps, arg_text.value_or("climb"));
    if (!swap) return fail(error, "unknown swap \"" + std::string(*arg_text) + "\"");
    result.fault.swap = *swap;
  } else if (arg_text) {
    // An argument counts as given once its colon is there, so "books:no-brace:" is refused too.
    return fail(error, "fault " + std::string(kind_text) + " takes no argument");
  }
  return result;
}

std::string describe(const RouteFault& route_fault) {
  const Fault& fault = route_fault.fault;
  std::string text(route_name(route_fault.route));
  text += ':';
  text += name_of(kKinds, fault.kind);
  if (needs_number(fault.kind)) {
    text += ':';
    text += std::to_string(fault.arg);
  }
  if (fault.kind == FaultKind::Swap) {
    text += ':';
    text += name_of(kSwaps, fault.swap);
  }
  // For Chunked, arg is 0 or 1 and goes back to text as the word: 1 gives "archive:chunked:head",
  // 0 just "archive:chunked".
  if (fault.kind == FaultKind::Chunked && fault.arg == 1) {
    text += ':';
    text += kChunkedHeadToo;
  }
  return text;
}

}  // namespace school_server
