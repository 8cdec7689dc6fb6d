// estante: the course-media player. See --help.
//
// This executable is small on purpose: it answers --help itself, and for everything else opens
// the player library (libestante-player.so, beside it in the build folder or in
// PREFIX/lib/estante) and runs it. The player's many libraries (SDL, fonts, pictures, HTTPS,
// SQLite...) are then loaded only when the player runs, not to print the help.

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "app/options.h"
#include "app/startup_trace.h"
#include "platform/host/install_location.h"

namespace {

using PlayerMain = int (*)(int, char**, long long);

void* open_player_library() {
  const std::string here = platform::executable_folder();
  for (const std::string& candidate : {here + "/libestante-player.so", here + "/../lib/estante/libestante-player.so"})
    if (void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const long long started = app::startup_trace::wall_clock_ns();
  std::string error;
  auto options = app::parse_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "estante: %s\n%s", error.c_str(), app::usage());
    return 2;
  }
  if (options->help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
  void* library = open_player_library();
  auto player_main = library ? reinterpret_cast<PlayerMain>(dlsym(library, "estante_player_main")) : nullptr;
  if (!player_main) {
    const char* reason = dlerror();
    std::fprintf(stderr, "estante: cannot open the player library libestante-player.so: %s\n",
                 reason ? reason : "not found beside the executable");
    return 2;
  }
  return player_main(argc, argv, started);
}
