// The school-server executable as scripts run it: a child process that announces its ports on
// standard output and stops cleanly on SIGTERM. And the settings that keep it from starting.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "school-server/passwords.h"
#include "unit/server/fixture.h"

// Gives the child the environment of this process. POSIX leaves the declaration to the program.
extern char** environ;

namespace server_test {
namespace {

// A full path, since posix_spawn does not search PATH.
const std::string kBinary = std::string(ESTANTE_BIN_DIR) + "/school-server";

// A child process with its standard input and output on pipes.
class Child {
 public:
  // If a pipe or the spawn fails, the process id stays or becomes -1 and started() tells the test.
  explicit Child(std::vector<std::string> args) {
    args.insert(args.begin(), kBinary);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change until the spawn has been
    // made.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int in[2], out[2];
    // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 lack
    // the flag and stay open. A child holding the writing end of its own input would never see
    // that input end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, kBinary.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. If the writing end of the output stayed open here, reading
    // would not report the end when the child exits.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  // Ends a child that a failed test left running, and reaps it. After wait_exit the process id is
  // -1, so a finished child is not signalled.
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      wait_exit();
    }
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
  }

  bool started() const { return pid_ > 0; }
  void write_input(const std::string& text) {
    ssize_t written = write(input_, text.data(), text.size());
    (void)written;
    // Closing the pipe tells the child that its input is complete, so this can be used once.
    close(input_);
    input_ = -1;
  }
  // The first line of standard output, waiting at most 30 s for it.
  std::string read_line() {
    std::string line;
    char c = 0;
    while (true) {
      pollfd ready{output_, POLLIN, 0};
      // A timeout, the end of the output and a read error finish the line just as a newline does,
      // and the caller gets what has arrived, perhaps nothing.
      if (poll(&ready, 1, 30000) <= 0 || read(output_, &c, 1) != 1 || c == '\n') return line;
      line += c;
    }
  }
  // Needs a child that is started and not yet waited for: with -1, kill addresses every process
  // this one may signal.
  void signal(int number) { kill(pid_, number); }
  // The exit status, or -1 when it did not exit normally.
  int wait_exit() {
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    // Once reaped, the number may be given to another process, so it is forgotten.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

TEST(Binary, AnnouncesItsPortsServesAndStopsOnSigterm) {
  TempFolder folder;
  write_tiny_content(folder.path());
  Child child(
      {"--content", folder.path(), "--https-port", "0", "--http-port", "0", "--quiet"});
  ASSERT_TRUE(child.started());
  // Besides giving the ports, which the system chose because 0 was asked for, this line tells the
  // test when it can connect.
  std::string line = child.read_line();
  int https_port = 0, http_port = 0;
  ASSERT_EQ(
      std::sscanf(line.c_str(), "school-server: listening https://127.0.0.1:%d http://127.0.0.1:%d",
                  &https_port, &http_port),
      2)
      << line;
  FetchOptions options;
  options.ca_file = folder.file("tls/ca.pem");
  EXPECT_EQ(fetch("https://127.0.0.1:" + std::to_string(https_port) + "/probe", options).status,
            200);
  EXPECT_EQ(fetch("http://127.0.0.1:" + std::to_string(http_port) + "/probe").status, 200);
  child.signal(SIGTERM);
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(Binary, HashesAPasswordFromStandardInput) {
  Child child({"--hash-password"});
  ASSERT_TRUE(child.started());
  child.write_input("senha & com espaço ç\n");
  std::string hash = child.read_line();
  EXPECT_EQ(child.wait_exit(), 0);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  // The input ended in a newline, but the hash must match the password without it.
  EXPECT_TRUE(school_server::password_matches(hash, "senha & com espaço ç"));
  EXPECT_FALSE(school_server::password_matches(hash, "senha"));
}

TEST(Binary, RefusesAnUnknownFlag) {
  Child child({"--content", "/nowhere", "--bogus"});
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.wait_exit(), 2);
}

TEST(ServerStart, RefusesSettingsItCannotServeWith) {
  TempFolder folder;
  write_tiny_content(folder.path());
  struct Case {
    const char* what;
    std::function<void(school_server::ServerOptions&)> change;
  } cases[] = {
      {"no content folder", [&](auto& o) { o.content = folder.file("missing"); }},
      {"a short key", [](auto& o) { o.select_key = "abc"; }},
      {"a key with other characters", [](auto& o) { o.select_key = std::string(49, 'a') + "-"; }},
      {"a certificate without its key",
       [&](auto& o) { o.certificate = folder.file("tls/server.pem"); }},
      {"a certificate that is not one",
       [&](auto& o) {
         o.certificate = folder.file("books.txt");
         o.key = folder.file("users.txt");
       }},
  };
  for (const auto& c : cases) {
    // Fresh options that differ from a working set only by the case's one change, so the refusal
    // can be put down to that.
    school_server::ServerOptions options;
    options.content = folder.path();
    options.https_port = 0;
    options.http_port = 0;
    options.quiet = true;
    c.change(options);
    school_server::SchoolServer server(options);
    std::string error;
    EXPECT_FALSE(server.start(&error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(ServerStart, MissingSelectKeyFileIsRefused) {
  TempFolder folder;
  write_tiny_content(folder.path());
  // No key is given in the options below, so the server depends on this file, and the error must
  // name it.
  fs::remove(folder.file("select-key.txt"));
  school_server::ServerOptions options;
  options.content = folder.path();
  options.https_port = 0;
  options.http_port = 0;
  school_server::SchoolServer server(options);
  std::string error;
  EXPECT_FALSE(server.start(&error));
  EXPECT_THAT(error, ::testing::HasSubstr("select-key.txt"));
}

}  // namespace
}  // namespace server_test
