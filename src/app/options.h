#pragma once
// The player's command line.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string data_dir;
  std::string config_file;
  bool headless = false;
  bool fast_clock = false;  // stepped clock: scripted waits pass without real sleeping
  std::string script_file;
  std::string audio_out;  // "device", "null" or "pcm:FILE"; empty keeps the setting
  std::string screenshot_dir;
  std::string assets_dir;
  std::vector<std::string> prefs_command;  // after --prefs: dump | get KEY | set KEY KIND VALUE
  std::vector<std::pair<std::string, std::string>> settings;  // --set key=value and named flags
  bool help = false;
  bool version = false;
};

// Parses the arguments; on error returns nothing and fills `error`.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace app
