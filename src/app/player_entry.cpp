// The player behind the estante launcher (launcher.cpp): everything but --help.

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/options.h"
#include "app/player.h"
#include "app/player_settings.h"
#include "app/prefs_command.h"
#include "app/startup_trace.h"
#include "app/version.h"
#include "platform/host/install_location.h"
#include "platform/media/mpv_library.h"

namespace {

std::string absolute_folder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  return error ? folder : absolute.lexically_normal().string();
}

}  // namespace

extern "C" int estante_player_main(int argc, char** argv, long long main_started_ns) {
  app::startup_trace::note_main(main_started_ns);
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");  // the media library needs a C numeric locale

  std::string error;
  auto options = app::parse_options(argc, argv, error);
  // The launcher has answered --help and refused bad arguments already.
  if (!options) {
    std::fprintf(stderr, "estante: %s\n%s", error.c_str(), app::usage());
    return 2;
  }
  app::PlayerSettings settings;
  if (!options->config_file.empty())
    if (auto e = settings.read_config(options->config_file)) {
      std::fprintf(stderr, "estante: %s\n", e->c_str());
      return 2;
    }
  for (auto& [key, value] : options->settings)
    if (auto e = settings.apply(key, value)) {
      std::fprintf(stderr, "estante: --set %s: %s\n", key.c_str(), e->c_str());
      return 2;
    }
  if (!options->data_dir.empty()) settings.host.data_folder = options->data_dir;
  if (!options->audio_out.empty())
    if (auto e = settings.apply("audio_output", options->audio_out)) {
      std::fprintf(stderr, "estante: --audio-out: %s\n", e->c_str());
      return 2;
    }
  if (options->version) {
    platform::media::set_media_library(settings.host.media_library);
    std::fputs(app::version_report().c_str(), stdout);
    return 0;
  }
  if (options->assets_dir.empty()) options->assets_dir = platform::default_assets_folder();
  // Addresses and paths built from these folders (the cover cache's File:// addresses, the
  // content root below the data folder) need them absolute, whatever the working folder.
  settings.host.data_folder = absolute_folder(settings.host.data_folder);
  options->assets_dir = absolute_folder(options->assets_dir);

  if (!options->prefs_command.empty()) return app::run_prefs_command(settings.host.data_folder, options->prefs_command);

  app::Player player(*options, settings);
  if (!player.start()) return 2;
  return player.run();
}
