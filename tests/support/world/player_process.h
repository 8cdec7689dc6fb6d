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

// Where the process runs: in the test's own working folder, or in the given folder (where
// relative paths of its arguments then point).
enum class WorkingFolder { Inherited, Given };

// Runs the player with these arguments to its end; its output goes through a file in `folder`.
Finished run_player(std::vector<std::string> args, const std::string& folder,
                    WorkingFolder working = WorkingFolder::Inherited);
// Runs another program the same way, with `folder` as its working folder too.
Finished run_program(const std::string& program, std::vector<std::string> args, const std::string& folder);

// The player started and left running, its output going to `folder`/estante.out; for a test
// that ends it as the system would, at a moment of its choosing. It inherits the test's
// environment, each "NAME=VALUE" of `environment` replacing or adding a variable.
class RunningPlayer {
 public:
  RunningPlayer(std::vector<std::string> args, const std::string& folder, const std::vector<std::string>& environment = {});
  ~RunningPlayer();  // kills it when it still runs
  RunningPlayer(const RunningPlayer&) = delete;
  RunningPlayer& operator=(const RunningPlayer&) = delete;
  bool started() const { return pid_ > 0; }
  // Whether it has not ended yet (reaps it when it has).
  bool running();
  // SIGKILL, then waits for it: nothing of the player's own runs after this.
  void kill();
  // Waits for its end: the signal that ended it, 0 when it exited (or had ended already).
  int wait();
  std::string output() const;

 private:
  int pid_ = -1;
  std::string out_;
};

// KEY -> VALUE from the "KEY<TAB>KIND<TAB>VALUE" lines of the player's --prefs dump.
std::map<std::string, std::string> parse_prefs_dump(const std::string& dump);

}  // namespace test_support
