/*
 * Turns the command-line arguments into an action and the options it runs with. parse_command_line
 * goes through them once, splits off a value written after "=", and passes each flag to set_switch
 * or, together with its value, to set_value. takes_value decides between the two, so a new flag
 * with a value must be added both there and in set_value. The first problem ends the parsing with
 * its message, and the required content folder is checked only after the last argument.
 */
#include "school-server/options.h"

#include <charconv>
#include <set>

namespace school_server {
namespace {

std::optional<int> parse_port(const std::string& text) {
  int port = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // Port 0 is allowed, as it asks for a free port. "8080x" fails because end stops at the "x", and
  // 70000 fits an int but fails the range check. Empty text, or a number too large for int, sets
  // ec.
  if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
    return std::nullopt;
  return port;
}

// On failure the port keeps the value it had. The error pointer must not be null here, which
// parse_command_line ensures.
bool set_port(int& port, const std::string& value, std::string* error) {
  auto parsed = parse_port(value);
  if (!parsed) *error = "not a port: " + value;
  if (parsed) port = *parsed;
  return parsed.has_value();
}

bool takes_value(const std::string& flag) {
  static const std::set<std::string> flags = {"--content", "--bind", "--https-port", "--http-port",
                                              "--cert",    "--key",  "--select-key", "--fault"};
  return flags.count(flag) > 0;
}

bool set_value(ServerOptions& o, const std::string& flag, const std::string& value,
               std::string* error) {
  // For these flags a repeated one replaces the earlier value, while each --fault adds to the
  // list.
  if (flag == "--content") o.content = value;
  if (flag == "--bind") o.bind = value;
  if (flag == "--cert") o.certificate = value;
  if (flag == "--key") o.key = value;
  if (flag == "--select-key") o.select_key = value;
  if (flag == "--https-port") return set_port(o.https_port, value, error);
  if (flag == "--http-port") return set_port(o.http_port, value, error);
  if (flag == "--fault") {
    auto fault = parse_route_fault(value, error);
    // parse_route_fault has already put its reason in *error, and this sets the flag and value
    // before it, as in "--fault books:swap: fault swap does not apply to route books".
    if (!fault) *error = "--fault " + value + ": " + *error;
    if (fault) o.faults.push_back(*fault);
    return fault.has_value();
  }
  // Also reached by a flag that no test above matches, so one listed in takes_value but forgotten
  // here would be accepted without effect.
  return true;
}

// There is a single action, so the last flag that sets one wins: "--help --make-cert" makes
// certificates. An unknown flag changes nothing and gives false, from which the caller makes its
// message.
bool set_switch(CommandLine& line, const std::string& flag) {
  if (flag == "--control") {
    line.options.control = true;
  } else if (flag == "--quiet") {
    line.options.quiet = true;
  } else if (flag == "--make-cert") {
    line.action = Action::MakeCertificate;
  } else if (flag == "--hash-password") {
    line.action = Action::HashPassword;
  } else if (flag == "--help" || flag == "-h") {
    line.action = Action::Help;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args,
                                              std::string* error) {
  CommandLine line;
  std::string ignored;
  // The caller may pass null; from here on, this function and its helpers write through error
  // without checking it.
  if (!error) error = &ignored;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> value;
    // Only arguments starting with "--" are split, at the first "=", so a value may itself contain
    // "=". "--fault=books:no-brace" becomes the flag "--fault" and the value "books:no-brace".
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      // The value must be copied first, because the next line cuts it off the flag.
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    if (!takes_value(flag)) {
      // A switch takes no value, so "--quiet=1" is refused as well. The message quotes args[i],
      // the argument as typed, since flag has lost its value by now.
      if (value || !set_switch(line, flag)) {
        *error = "unknown option " + args[i] + " (see --help)";
        return std::nullopt;
      }
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        *error = flag + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like, so a value may begin with "--".
      // Advancing i here also keeps the loop from reading the value as a flag of its own.
      value = args[++i];
    }
    if (!set_value(line.options, flag, *value, error)) return std::nullopt;
  }
  // Help and HashPassword need no folder. The check has to wait until after the loop, because the
  // action and --content may come in either order.
  bool needs_content = line.action == Action::Serve || line.action == Action::MakeCertificate;
  if (needs_content && line.options.content.empty()) {
    *error = "--content DIR is required (see --help)";
    return std::nullopt;
  }
  return line;
}

// The flags, defaults and fault kinds are repeated here by hand, so a change to takes_value,
// set_switch or the tables in faults.cpp needs a matching change in this text.
std::string help_text() {
  // In a raw string, quotes and line breaks stand as written. It ends at the first closing
  // parenthesis directly followed by a double quote, so the text must not contain that pair.
  return R"(school-server: a stand-in for the school's web service, its content files and its
video download server, for development, demos and tests.

Usage: school-server --content DIR [options]

  --content DIR          the content folder to serve (layout: tools/school-server/README.md)
  --bind ADDR            the address both ports listen on (default 127.0.0.1)
  --https-port N         the production server's HTTPS port: web service, covers, archives,
                         caminhos.txt, modulov.txt and /probe (default 8443; 0 picks a free port)
  --http-port N          the video download server's plain-HTTP port (default 8080; 0 picks a
                         free port)
  --cert FILE            the server certificate (PEM); default DIR/tls/server.pem
  --key FILE             its private key (PEM); default DIR/tls/server.key. When neither --cert
                         nor --key is given and the default files are missing, a certificate
                         authority (DIR/tls/ca.pem, which clients trust) and a server certificate
                         for localhost, 127.0.0.1 and ::1 are made with the openssl command.
  --make-cert            make those certificate files when missing, then exit
  --select-key KEY       the select access key that book-list requests must carry as "chave"
                         (50 letters and digits); default: the first line of DIR/select-key.txt,
                         which keeps the key out of process listings
  --fault ROUTE:KIND[:ARG]
                         make a route misbehave from the start (repeatable, one fault per route).
                         Routes: version, login, books, caminhos, modulov, cover, archive, video,
                         probe. Kinds:
                           delay:MS      wait MS milliseconds before answering
                           stall:N       send N body bytes, then hold the connection until the
                                         faults change (then the transfer goes on)
                           reset:N       send N body bytes, then drop the connection
                           trickle:MS    send the body a byte at a time, MS milliseconds apart
                           drop:N        one shot: the first answer that reaches byte N of the
                                         file drops the connection there, then the fault
                                         clears itself (a resume goes through)
                           rate:N        send the body at N bytes a second
                           huge:MIB      send MIB mebibytes of filler in place of the body,
                                         with no announced length
                           status:CODE   answer with HTTP status CODE
                           no-label      (version, login) a page without the "Label1" marker
                           no-brace      (books) a book-list answer without "{"
                           swap[:WHICH]  (archive, video) a hostile archive instead of the real
                                         one: climb (an entry climbing out with ../, the
                                         default), absolute, link, corrupt (bad CRC), truncated,
                                         overlap (100 entries sharing 1 MiB of data), ratio
                                         (32 MiB of zeros deflated), size-lie (32 MiB of zeros
                                         declared as 100 bytes)
  --control              serve the control requests to loopback clients, on both ports:
                           POST /__control/fault?route=R&kind=K[&arg=A]   set a fault
                           POST /__control/clear[?route=R]               clear one or all
                           GET  /__control/faults                        list, one per line
  --quiet                no log line per request
  --hash-password        read a password from standard input, print its Argon2id hash (the form
                         users.txt keeps), then exit
  --help                 this text

When both ports listen it prints one line to standard output:
  school-server: listening https://ADDR:PORT http://ADDR:PORT
and it serves until SIGINT or SIGTERM. Requests are logged without their query strings, so no
password or key reaches the log.
)";
}

}  // namespace school_server
