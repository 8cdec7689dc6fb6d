// Reading fault descriptions, as --fault and the control requests give them.

#include "school-server/faults.h"

#include <gtest/gtest.h>

namespace school_server {
namespace {

// Reading a description and writing it back must give the same text, except where a default is
// filled in: "archive:swap" comes back as "archive:swap:climb". Kinds without a number carry 0,
// and chunked uses the number as a switch, 1 when HEAD answers lose their length too.
TEST(RouteFault, ReadsEachKindAndWritesItBack) {
  struct Case {
    std::string spec, described;
    Route route;
    FaultKind kind;
    size_t arg;
  } cases[] = {
      {"version:delay:250", "version:delay:250", Route::Version, FaultKind::Delay, 250},
      {"archive:stall:0", "archive:stall:0", Route::Archive, FaultKind::Stall, 0},
      {"video:reset:1000", "video:reset:1000", Route::Video, FaultKind::Reset, 1000},
      {"probe:status:503", "probe:status:503", Route::Probe, FaultKind::Status, 503},
      {"login:trickle:200", "login:trickle:200", Route::Login, FaultKind::Trickle, 200},
      {"books:huge:64", "books:huge:64", Route::Books, FaultKind::Huge, 64},
      {"login:no-label", "login:no-label", Route::Login, FaultKind::NoLabel, 0},
      {"books:no-brace", "books:no-brace", Route::Books, FaultKind::NoBrace, 0},
      {"archive:swap", "archive:swap:climb", Route::Archive, FaultKind::Swap, 0},
      {"video:swap:truncated", "video:swap:truncated", Route::Video, FaultKind::Swap, 0},
      {"archive:drop:5000", "archive:drop:5000", Route::Archive, FaultKind::Drop, 5000},
      {"archive:rate:20000000", "archive:rate:20000000", Route::Archive, FaultKind::Rate, 20000000},
      {"archive:chunked", "archive:chunked", Route::Archive, FaultKind::Chunked, 0},
      {"video:chunked:head", "video:chunked:head", Route::Video, FaultKind::Chunked, 1},
  };
  for (const auto& c : cases) {
    std::string error;
    auto fault = parse_route_fault(c.spec, &error);
    ASSERT_TRUE(fault) << c.spec << ": " << error;
    EXPECT_EQ(fault->route, c.route) << c.spec;
    EXPECT_EQ(fault->fault.kind, c.kind) << c.spec;
    EXPECT_EQ(fault->fault.arg, c.arg) << c.spec;
    EXPECT_EQ(describe(*fault), c.described);
  }
}

// The list covers three sorts of mistake: unknown names, bad numbers and kinds that do not suit
// the route. Statuses 99 and 600 lie just outside the accepted range, "12x" shows that the whole
// argument must be a number, and a rate of 0 would never send anything.
TEST(RouteFault, RefusesWhatItCannotServe) {
  for (const char* spec :
       {"archive", "nowhere:delay:1", "archive:explode", "archive:delay",
        "archive:delay:", "archive:delay:12x", "archive:reset:-1", "version:status:99",
        "version:status:600", "books:no-label", "version:no-brace", "cover:swap",
        "archive:swap:bogus", "login:no-label:1", "archive:rate:0", "archive:drop",
        "archive:chunked:all", "books:chunked"}) {
    // A fresh string for each description, so that a message left by an earlier one cannot satisfy
    // the check below.
    std::string error;
    EXPECT_FALSE(parse_route_fault(spec, &error)) << spec;
    EXPECT_FALSE(error.empty()) << spec;
  }
}

// The swap's name goes into a field of its own, beside the numeric argument. Passing nullptr also
// checks that the caller may leave out the error text.
TEST(RouteFault, SwapKindsAreNamed) {
  struct Case {
    const char* spec;
    SwapKind swap;
  } cases[] = {{"archive:swap:climb", SwapKind::Climb},
               {"archive:swap:absolute", SwapKind::Absolute},
               {"archive:swap:link", SwapKind::Link},
               {"archive:swap:corrupt", SwapKind::Corrupt},
               {"archive:swap:truncated", SwapKind::Truncated}};
  for (const auto& c : cases) {
    auto fault = parse_route_fault(c.spec, nullptr);
    ASSERT_TRUE(fault) << c.spec;
    EXPECT_EQ(fault->fault.swap, c.swap) << c.spec;
  }
}

}  // namespace
}  // namespace school_server
