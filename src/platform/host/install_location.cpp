/*
 * Finds the assets folder from the running binary's place: /opt/x/bin/estante leads to
 * /opt/x/share/estante if scenes/build.json is there. Otherwise the path fixed at build time is
 * used, without checking that it exists.
 */
#include "platform/host/install_location.h"

#include <filesystem>
#include <system_error>

#ifndef ESTANTE_SOURCE_DIR
// Relative fallback: the assets are then looked up from the current working directory.
#define ESTANTE_SOURCE_DIR "."
#endif

namespace platform {

std::string executable_folder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path().string();
}

std::string default_assets_folder() {
  const std::string bin = executable_folder();
  if (!bin.empty()) {
    const std::filesystem::path installed = std::filesystem::path(bin).parent_path() / "share" / "estante";
    std::error_code error;
    if (std::filesystem::is_regular_file(installed / "scenes" / "build.json", error)) return installed.string();
  }
  return ESTANTE_SOURCE_DIR "/assets";
}

}  // namespace platform
