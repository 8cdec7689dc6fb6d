#pragma once
// Start-up figures for the benchmark. Only when the benchmark sets ESTANTE_BENCH_EXEC_NS (the
// wall-clock time, in nanoseconds since the epoch, that it took just before execve): the player
// then notes when main began, when its first frame was drawn and when each scene's first frame
// was drawn, and prints them at its end, in milliseconds since the exec, one per line:
//   startup_trace main 4.1
//   startup_trace first_frame 38.0
//   startup_trace scene telaLivros 71.5

#include <string>
#include <vector>

namespace app::startup_trace {

// When main began (the launcher's clock reading, ns since the epoch); before any other note.
void note_main(long long main_started_ns);
long long wall_clock_ns();
void note(const std::string& mark);             // a step of the start, once
void note_frame_drawn(const std::string& scene);  // after each drawn frame
void print();                                   // at the end, to standard error

}  // namespace app::startup_trace
