#pragma once
// The real player as a separate process, for end-to-end tests: the estante binary of this build
// run to its end, and its --prefs dump read back.

#include <map>
#include <string>
#include <vector>

namespace test_support {

struct Finished {
  int exit_code = -1;  // -1 when it did not start or did not exit normally
  std::string output;  // standard output and standard error together
  long peak_kib = 0;   // the most resident memory the process held, in KiB
};

// Runs the player with these arguments to its end; its output goes through a file in `folder`.
Finished run_player(std::vector<std::string> args, const std::string& folder);
// Runs another program the same way, with `folder` as its working folder too.
Finished run_program(const std::string& program, std::vector<std::string> args, const std::string& folder);

// KEY -> VALUE from the "KEY<TAB>KIND<TAB>VALUE" lines of the player's --prefs dump.
std::map<std::string, std::string> parse_prefs_dump(const std::string& dump);

}  // namespace test_support
