#pragma once
// The SD card probe used by the storage choice (ControleInfos::GetFolderAndroid keeps the plain
// form, a mount point or ""). Only an Android device has a card to look for; the desktop
// reports Android when the platform setting says so, and then probes below the device root.

#include <string>

namespace platform {
struct Settings;
}

namespace storage {

struct CartaoSD {
  enum class Resultado {
    Encontrado,    // `ponto` is the mount point; the application's folder on it exists
    Ausente,       // not Android, or no candidate exists; the saved content folder is cleared
    FalhaCriacao,  // the application's folder could not be created on `ponto`
  };
  Resultado resultado = Resultado::Ausente;
  std::string ponto;  // a path of this machine: the candidate below the device root
};

// Walks the candidates in order and creates the application's folder on the first that exists.
CartaoSD procura_cartao_sd(const platform::Settings& ajustes);

}  // namespace storage
