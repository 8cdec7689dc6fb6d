/*
 * Starts programs as child processes, with their output sent to estante.out in a folder the caller
 * names. run_player() and run_program() share spawn(), which waits for the end and collects the
 * result; RunningPlayer returns at once and follows its child through pid_, which is positive only
 * until the child is reaped. Each start empties the output file, so read it before starting
 * another process in the same folder.
 */
#include "world/player_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

#include <fstream>
#include <sstream>

extern char** environ;

namespace test_support {

namespace {

Finished spawn(const std::string& program, std::vector<std::string> args, const std::string& folder,
               WorkingFolder working) {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the process has
  // started.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string out = folder + "/estante.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child. The file is opened before the folder changes, so a
  // relative `folder` still counts from the test's own folder. Descriptor 2 is a duplicate of 1
  // and shares its offset, so the two streams do not overwrite each other.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (working == WorkingFolder::Given) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  Finished r;
  if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    // A child ended by a signal fails WIFEXITED and keeps exit_code at -1. wait4() gives the usage
    // of this child alone.
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    r.peak_kib = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  r.output = text.str();
  return r;
}

// The inherited environment with `changes` ("NAME=VALUE") put in, replacing variables of the same name.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** e = environ; *e; ++e) result.emplace_back(*e);
  for (const std::string& change : changes) {
    // The name keeps its '=': "HOME=/x" gives "HOME=", which does not match "HOMEDIR=/y". When two
    // changes have the same name, the later one wins.
    const std::string name = change.substr(0, change.find('=') + 1);
    std::erase_if(result, [&](const std::string& e) { return e.starts_with(name); });
    result.push_back(change);
  }
  return result;
}

}  // namespace

Finished run_player(std::vector<std::string> args, const std::string& folder, WorkingFolder working) {
  return spawn(std::string(ESTANTE_BIN_DIR) + "/estante", std::move(args), folder, working);
}

Finished run_program(const std::string& program, std::vector<std::string> args, const std::string& folder) {
  return spawn(program, std::move(args), folder, WorkingFolder::Given);
}

RunningPlayer::RunningPlayer(std::vector<std::string> args, const std::string& folder,
                             const std::vector<std::string>& environment)
    : out_(folder + "/estante.out") {
  const std::string program = std::string(ESTANTE_BIN_DIR) + "/estante";
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment_with(environment);
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

RunningPlayer::~RunningPlayer() {
  if (running()) kill();
}

// waitpid() with WNOHANG returns 0 while the child runs. Once it has ended, this call reaps it and
// drops its status, so a later wait() returns 0 even if a signal ended it.
bool RunningPlayer::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

void RunningPlayer::kill() {
  // This guard is essential: kill() with pid -1 would signal every process the user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

// Returns 9 for a child ended by SIGKILL, and 0 for a normal exit whatever its exit code.
int RunningPlayer::wait() {
  if (pid_ <= 0) return 0;
  int status = 0;
  const bool ended = ::waitpid(pid_, &status, 0) == pid_;
  pid_ = -1;
  return ended && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::string RunningPlayer::output() const {
  std::ifstream in(out_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, std::string> parse_prefs_dump(const std::string& dump) {
  std::map<std::string, std::string> prefs;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    // "volume<TAB>int<TAB>5" gives prefs["volume"] = "5"; tabs after the second stay in the value.
    // Without a first tab, a + 1 wraps to 0 and the line is skipped, as is one with a single tab.
    // A repeated key keeps its last value.
    auto a = line.find('\t'), b = line.find('\t', a + 1);
    if (a != std::string::npos && b != std::string::npos) prefs[line.substr(0, a)] = line.substr(b + 1);
  }
  return prefs;
}

}  // namespace test_support
