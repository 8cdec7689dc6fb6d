#pragma once
// The server's settings and the command line that sets them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "school-server/faults.h"

namespace school_server {

struct ServerOptions {
  std::filesystem::path content;  // the content folder (README.md)
  std::string bind = "127.0.0.1";
  int https_port = 8443;              // 0: any free port
  int http_port = 8080;               // 0: any free port
  std::filesystem::path certificate;  // empty: content/tls/server.pem, made when missing
  std::filesystem::path key;          // empty: content/tls/server.key
  std::string select_key;             // empty: read from content/select-key.txt
  std::vector<RouteFault> faults;
  bool control = false;  // serve /__control/ to loopback clients
  bool quiet = false;    // no line per request
};

enum class Action { Serve, MakeCertificate, HashPassword, Help };

struct CommandLine {
  Action action = Action::Serve;
  ServerOptions options;
};

// Parses the arguments after the program name; "--flag value" and "--flag=value" both work. On
// failure returns nothing and says why in *error.
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args,
                                              std::string* error);

std::string help_text();

}  // namespace school_server
