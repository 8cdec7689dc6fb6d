/*
 * Creates a certificate authority and a localhost server certificate signed by it, by running the
 * openssl command three times. When the server's pair is missing, make_certificate writes an
 * extension file, then makes the authority, the server key with its request, and the signed
 * certificate, in that order. The runs append to one log, which is kept when a run fails and
 * removed when all succeed.
 */
#include "school-server/certificate.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <vector>

extern char** environ;

namespace school_server {
namespace fs = std::filesystem;
namespace {

// Runs openssl with the arguments, its output into `log`; true when it exits with 0.
bool run_openssl(std::vector<std::string> args, const fs::path& log) {
  // The program name goes in before any pointer is taken: argv points into these strings, and a
  // later insert could move them.
  args.insert(args.begin(), "openssl");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Has to follow the opening of stdout, which it copies, so that both streams end up in the log.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  // A signal can interrupt the wait before the child ends, so EINTR tries again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string random_serial() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> digit(0, 15);
  std::string serial = "0x1";  // a leading 1 keeps the serial positive and full length
  // Fifteen digits of 4 bits each give 60 random bits.
  for (int i = 0; i < 15; ++i) serial += "0123456789abcdef"[digit(device)];
  return serial;
}

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

CertificateFiles certificate_files(const fs::path& folder) {
  return {folder / "ca.pem", folder / "ca.key", folder / "server.pem", folder / "server.key"};
}

bool make_certificate(const fs::path& folder, std::string* error) {
  CertificateFiles files = certificate_files(folder);
  // Only the server's pair is looked at. Removing either file renews everything, the authority
  // too, so clients then need the new ca.pem.
  if (fs::exists(files.certificate) && fs::exists(files.key)) return true;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail(error, "cannot create " + folder.string() + ": " + ec.message());

  fs::path log = folder / "openssl.log";
  fs::path request = folder / "server.csr";
  fs::path extensions = folder / "server.ext";
  // The temporary stream closes at the end of this statement, so the text is written out before
  // openssl reads it.
  std::ofstream(extensions) << "basicConstraints=CA:FALSE\n"
                               "keyUsage=critical,digitalSignature\n"
                               "extendedKeyUsage=serverAuth\n"
                               "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1\n";
  const std::vector<std::string> ec_key = {"-newkey", "ec", "-pkeyopt",
                                           "ec_paramgen_curve:prime256v1", "-nodes"};
  auto with_key = [&](std::vector<std::string> args) {
    // The key options go in after the first two arguments, so "req -new" becomes "req -new -newkey
    // ec ..."; `args` must hold at least two.
    args.insert(args.begin() + 2, ec_key.begin(), ec_key.end());
    return args;
  };
  // Signing needs ca.pem and ca.key from the first run and server.csr from the second; && stops at
  // the first failure.
  bool ok =
      run_openssl(with_key({"req", "-x509", "-keyout", files.authority_key, "-out", files.authority,
                            "-days", "3650", "-subj", "/CN=school-server demo authority", "-addext",
                            "basicConstraints=critical,CA:TRUE", "-addext",
                            "keyUsage=critical,keyCertSign,cRLSign"}),
                  log) &&
      run_openssl(with_key({"req", "-new", "-keyout", files.key, "-out", request, "-subj",
                            "/CN=localhost"}),
                  log) &&
      run_openssl({"x509", "-req", "-in", request, "-CA", files.authority, "-CAkey",
                   files.authority_key, "-set_serial", random_serial(), "-out", files.certificate,
                   "-days", "825", "-extfile", extensions},
                  log);
  fs::remove(request, ec);
  fs::remove(extensions, ec);
  if (!ok) return fail(error, "openssl failed; its output is in " + log.string());
  fs::remove(log, ec);
  chmod(files.authority_key.c_str(), 0600);
  chmod(files.key.c_str(), 0600);
  return true;
}

}  // namespace school_server
