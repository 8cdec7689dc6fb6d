#pragma once
// Faults on demand: each route of the server can be told to misbehave in one way, so that tests
// can reach the player's failure paths over a real connection.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace school_server {

// The routes the server answers, as faults and logs name them.
enum class Route { Version, Login, Books, Caminhos, Modulov, Cover, Archive, Video, Probe };

enum class FaultKind {
  Delay,    // wait arg milliseconds before answering
  Stall,    // send arg body bytes, then hold the connection until the faults change
  Reset,    // send arg body bytes, then drop the connection
  Status,   // answer with the HTTP status arg
  NoLabel,  // a web service page without the "Label1" marker (version, login)
  NoBrace,  // a book-list answer without "{" (books)
  Swap,     // a hostile archive in place of the real one (archive, video)
  Trickle,  // send the body a byte at a time, arg milliseconds apart
  Huge,     // send arg MiB of filler instead of the body, without announcing a length
  Drop,     // drop the connection once, when an answer reaches byte arg of the file; then clear
  Rate,     // send the body at arg bytes a second
  Chunked,  // answer GETs chunked, without a length; HEADs keep theirs unless arg is 1
};

// The hostile archives that a Swap fault serves.
enum class SwapKind { Climb, Absolute, Link, Corrupt, Truncated, Overlap, Ratio, SizeLie };

struct Fault {
  FaultKind kind = FaultKind::Delay;
  std::size_t arg = 0;  // milliseconds, bytes or status, by kind; for Chunked, 1: HEADs too
  SwapKind swap = SwapKind::Climb;
};

struct RouteFault {
  Route route = Route::Probe;
  Fault fault;
};

std::string_view route_name(Route route);
std::optional<Route> route_from_name(std::string_view name);

// Parses "ROUTE:KIND[:ARG]", for example "archive:reset:1000", "books:no-brace",
// "archive:swap:climb". On failure returns nothing and says why in *error.
std::optional<RouteFault> parse_route_fault(std::string_view spec, std::string* error);

// The inverse of parse_route_fault.
std::string describe(const RouteFault& route_fault);

}  // namespace school_server
