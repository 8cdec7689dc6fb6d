// The preference writes the download screen makes when it opens: "Dow_0" to "Dow_100" set to 0
// in one batch.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/store/preferences.h"
#include "support/folder/temp_folder.h"

using platform::store::Preferences;

static void prefs_101_int_writes(benchmark::State& state) {
  test_support::TempFolder temp;
  auto store = Preferences::open(temp.file("preferences.db"));
  if (!store) {
    state.SkipWithError("the store did not open");
    return;
  }
  std::vector<std::string> keys;
  for (int n = 0; n <= 100; ++n) keys.push_back("Dow_" + std::to_string(n));
  int value = 0;
  for (auto _ : state) {
    store->batch([&] {
      for (const std::string& key : keys) store->set_integer(key, value);
    });
    value ^= 1;
  }
}
BENCHMARK(prefs_101_int_writes)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
