// school-server: the command line around the stand-in school server (see --help).

#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/host/log.h"
#include "school-server/certificate.h"
#include "school-server/content.h"
#include "school-server/passwords.h"
#include "school-server/server.h"

namespace {

using namespace school_server;

// Standard output gets only the path of the authority file; errors go to standard error, with exit
// status 1.
int make_certificate_only(const ServerOptions& options) {
  std::string error;
  auto folder = ContentFolder(options.content).tls();
  if (!make_certificate(folder, &error)) {
    std::cerr << "school-server: " << error << "\n";
    return 1;
  }
  std::cout << certificate_files(folder).authority.string() << "\n";
  return 0;
}

// The password comes from standard input, never from the command line.
int hash_password_only() {
  std::string password;
  std::getline(std::cin, password);
  std::string hash = hash_password(password, HashCost::Interactive);
  // An empty hash is how a failure shows.
  if (hash.empty()) {
    std::cerr << "school-server: could not hash the password\n";
    return 1;
  }
  std::cout << hash << "\n";
  return 0;
}

int serve(const ServerOptions& options) {
  // The signals are taken by sigwait below, not by whichever thread they land on.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // New threads inherit the signal mask of their creator, so this must come before the server
  // starts any. A thread with the signals unblocked could take SIGINT, and the process would end
  // without server.stop().
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Otherwise writing to a connection that the client has closed would kill the process; now the
  // write fails with an error.
  signal(SIGPIPE, SIG_IGN);

  SchoolServer server(options);
  std::string error;
  if (!server.start(&error)) {
    std::cerr << "school-server: " << error << "\n";
    return 1;
  }
  // std::endl also flushes, so a program reading this output through a pipe gets the line before
  // sigwait blocks.
  std::cout << server.listening_line() << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  platform::log::info("SCHOOL SERVER ::: stopping");
  server.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto line = parse_command_line(args, &error);
  if (!line) {
    std::cerr << "school-server: " << error << "\n";
    // Status 2 marks a bad command line, 1 an action that failed.
    return 2;
  }
  switch (line->action) {
    case Action::Help: std::cout << help_text(); return 0;
    case Action::MakeCertificate: return make_certificate_only(line->options);
    case Action::HashPassword: return hash_password_only();
    case Action::Serve: break;
  }
  return serve(line->options);
}
