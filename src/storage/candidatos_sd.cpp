/*
 * Looks for removable storage by mapping each entry of the fixed list below the device root and
 * stopping at the first that is a directory. The application's folder path is only joined as text,
 * not checked on disk.
 */
#include "storage/candidatos_sd.h"

#include "platform/host/device_path.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"

namespace storage {

std::optional<std::string> primeiro_ponto_de_montagem(const platform::Settings& settings) {
  for (std::string_view candidato : potentialDirectories) {
    std::string caminho = platform::device_path(settings, std::string(candidato));
    if (platform::files::is_directory(caminho)) return caminho;
  }
  return std::nullopt;
}

std::string pasta_do_aplicativo(const platform::Settings& settings, const std::string& ponto) {
  return ponto + "/Android/data/" + settings.application_id + "/";
}

}  // namespace storage
