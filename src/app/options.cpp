/*
 * Turns the argument list into an Options value, or into an error text when an argument is wrong,
 * and holds the help text. Arguments are read once from left to right: switches set a flag, valued
 * options take the next argument, and the first mistake ends the parse. Nothing here prints or
 * changes argv, so the launcher and then estante_player_main can parse the same arguments in turn.
 * Setting keys and preference commands are passed on as text, to be checked by the code that
 * applies them.
 */
#include "app/options.h"

#include <string_view>

namespace app {

// Nothing ties this text to the parser: a new flag needs its line here as well as its branch in
// parse_options.
const char* usage() {
  // In a raw string the quotes and line breaks print as typed, but a closing parenthesis directly
  // followed by a double quote would end it. The final newline matters, since callers add none.
  return R"(estante - the course-media player of the school network

Usage:
  estante [--data-dir DIR] [--config FILE] [--headless] [--script FILE]
          [--audio-out device|null|pcm:FILE] [--screenshot-dir DIR] [--fast-clock]
          [--assets DIR] [--set KEY=VALUE ...]
  estante --data-dir DIR --prefs dump
  estante --data-dir DIR --prefs get KEY
  estante --data-dir DIR --prefs set KEY text|int|integer|float|real VALUE

Options:
  --data-dir DIR        the private data folder (preferences, credentials, cover cache, log)
  --config FILE         a settings file of "key = value" lines (see README)
  --set KEY=VALUE       one setting, overriding the config file (any key of the config file)
  --headless            no window: draw with the software renderer off screen
  --script FILE         drive the player with a script (below); exits 0 when it passes
  --audio-out OUT       where sound goes: device, null, or pcm:FILE (WAV files, one per track)
  --screenshot-dir DIR  where screenshot lines and failure pictures are written
  --fast-clock          advance 1/60 s per frame without waiting (scripted runs, tests)
  --assets DIR          the application's assets (screen designs, templates, images)
  --prefs ...           read or change the preference store and exit; dump prints
                        KEY<TAB>KIND<TAB>VALUE per key, sorted (kinds text, integer, real);
                        get prints the value (exit 1 when the key is missing)
  --help                this text
  --version             the player's version and those of its libraries

Script lines (one per line; "#" starts a comment; quote arguments with spaces):
  wait S                         let S seconds pass
  wait-scene NAME [TIMEOUT]      until a scene NAME is loaded (default 10 s)
  wait-active OBJECT [TIMEOUT]   until the object is shown (default 10 s)
  wait-pref KEY VALUE [TIMEOUT]  until the preference KEY reads VALUE
  wait-text OBJECT TEXT [TIMEOUT]
                                 until the label (or field) of OBJECT reads TEXT (quote
                                 a TEXT with spaces)
  tap OBJECT                     a finger tap at the centre of OBJECT (name or path A/B), once
                                 a newly loaded screen takes taps
  tap-text TEXT                  tap the first active, interactable button labelled TEXT
  double-tap OBJECT              two taps 80 ms apart at the centre of OBJECT (the second
                                 does not wait for a screen the first one opened)
  hold OBJECT S                  press OBJECT for S seconds
  key NAME                       a key: Tab, Shift+Tab, Enter, Escape, Left, Right, Home,
                                 End, Backspace, Delete, Ctrl+V (paste)
  text STRING                    type STRING at the focused input field
  type OBJECT TEXT               replace the text of the input field OBJECT
  slide OBJECT VALUE             drag the slider OBJECT to VALUE
  expect-scene NAME              a scene NAME is loaded
  expect-text OBJECT TEXT        the label (or field) of OBJECT reads TEXT
  expect-active OBJECT true|false
  expect-pref KEY VALUE
  screenshot FILE                save the current frame as PNG
  dump-tree [FILE]               the loaded objects, one per line, indented by depth:
                                 name [tag] active|inactive widget-kind "text"
  quit                           end the run (exit 0)
A passing script exits 0. A failed line exits 1 with "line N: what failed" and saves
failure-line-N.png in the screenshot folder. Bad arguments or settings exit 2.

Settings (config file lines "key = value", or --set key=value; "-" may stand for "_"):
  production_server  host[:port] of the web service and content files (HTTPS, port 175)
  video_server       host[:port] of the video download server (HTTP, port 80)
  probe_address      https:// address that always answers (reachability)
  recovery_site      password-recovery site shown in a message
  platform_site      platform site shown in a notice
  select_key         the select access key (50 letters and digits; never logged)
  data_folder        the private data folder (--data-dir)
  ca_file            certificate authorities for HTTPS ("" = the system's store)
  device_root        absolute device paths are looked up below it
  platform           desktop or android
  application_id     the package name the device reports
  asset_folder       the packaged asset folder (video catalogue files)
  audio_output       device, null or pcm:FILE (--audio-out)
  video_stall_seconds  a video download that receives nothing this long fails (default 30)
  device_description the operating system's description the device reports
  media_library      the media library opened after the first frame (libmpv.so.2)
)";
}

// A flag given twice keeps its last value, while --set pairs pile up in order. --help does not
// stop the loop, so a wrong argument after it still makes the whole parse fail.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options o;
  // An empty value is a mistake (a variable that was not set), never "the default".
  auto need = [&](int& i, std::string_view flag) -> const char* {
    // The bound is tested first because argv[argc] is a null pointer, which the second test would
    // read through.
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
      error = std::string(flag) + " needs a value";
      return nullptr;
    }
    // Moves the caller's index onto the value, so the loop's own step lands on the next flag: with
    // --data-dir at 1 and its folder at 2, i becomes 2 here and 3 in the loop.
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    // A view makes the comparisons below compare text; two char pointers would compare addresses.
    std::string_view a = argv[i];
    const char* v = nullptr;
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--fast-clock") o.fast_clock = true;
    else if (a == "--data-dir") { if (!(v = need(i, a))) return std::nullopt; o.data_dir = v; }
    else if (a == "--config") { if (!(v = need(i, a))) return std::nullopt; o.config_file = v; }
    else if (a == "--script") { if (!(v = need(i, a))) return std::nullopt; o.script_file = v; }
    else if (a == "--audio-out") { if (!(v = need(i, a))) return std::nullopt; o.audio_out = v; }
    else if (a == "--screenshot-dir") { if (!(v = need(i, a))) return std::nullopt; o.screenshot_dir = v; }
    else if (a == "--assets") { if (!(v = need(i, a))) return std::nullopt; o.assets_dir = v; }
    else if (a == "--set") {
      if (!(v = need(i, a))) return std::nullopt;
      // The first '=' splits the pair, so a value may hold more of them: ca_file=/a=b gives the
      // key ca_file and the value /a=b. An empty value, as in ca_file=, is accepted here, because
      // the argument as a whole is not empty.
      std::string kv = v;
      auto eq = kv.find('=');
      // Must come before the split: npos + 1 wraps to 0, so the whole text would become both key
      // and value.
      if (eq == std::string::npos) { error = "--set takes KEY=VALUE"; return std::nullopt; }
      o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--prefs") {
      // Takes the rest of the line as it stands, so a value such as -1 is not read as a flag, and
      // --data-dir has to come before --prefs. It leaves i at argc, which ends the outer loop too.
      for (++i; i < argc; ++i) o.prefs_command.push_back(argv[i]);
      // run_prefs_command reads its first word unchecked, and an empty list means that no
      // preference command was given.
      if (o.prefs_command.empty()) { error = "--prefs needs dump, get KEY or set KEY KIND VALUE"; return std::nullopt; }
    } else {
      error = "unknown argument: " + std::string(a);
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
