/*
 * Collects named times, measured from a start moment given in an environment variable, and prints
 * them to standard error. note_main has to come first: it switches the shared Trace on and sets
 * its zero point, and until then the other notes record nothing.
 */
#include "app/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace app::startup_trace {
namespace {

struct Trace {
  bool enabled = false;
  long long exec_ns = 0;
  std::vector<std::pair<std::string, double>> marks;  // in the order they happened
  bool first_frame = false;
};

Trace& trace() {
  static Trace t;
  return t;
}

// The default argument is read afresh at each call. With exec_ns at 1000000000, a reading of
// 1004100000 gives 4.1.
double ms_since_exec(long long at = wall_clock_ns()) { return static_cast<double>(at - trace().exec_ns) / 1e6; }

bool seen(const std::string& mark) {
  for (const auto& [name, _] : trace().marks)
    if (name == mark) return true;
  return false;
}

}  // namespace

long long wall_clock_ns() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

void note_main(long long main_started_ns) {
  const char* exec = std::getenv("ESTANTE_BENCH_EXEC_NS");
  if (!exec || !*exec) return;
  Trace& t = trace();
  t.enabled = true;
  t.exec_ns = std::atoll(exec);
  t.marks.emplace_back("main", ms_since_exec(main_started_ns));
  t.marks.emplace_back("player_library", ms_since_exec());
}

void note(const std::string& mark) {
  if (trace().enabled && !seen(mark)) trace().marks.emplace_back(mark, ms_since_exec());
}

void note_frame_drawn(const std::string& scene) {
  Trace& t = trace();
  if (!t.enabled) return;
  if (!t.first_frame) {
    t.first_frame = true;
    t.marks.emplace_back("first_frame", ms_since_exec());
  }
  const std::string mark = "scene " + scene;
  // A scene drawn again keeps its first time, and a frame without a scene name adds no scene mark.
  if (!scene.empty() && !seen(mark)) t.marks.emplace_back(mark, ms_since_exec());
}

void print() {
  for (const auto& [name, ms] : trace().marks) std::fprintf(stderr, "startup_trace %s %.2f\n", name.c_str(), ms);
}

}  // namespace app::startup_trace
