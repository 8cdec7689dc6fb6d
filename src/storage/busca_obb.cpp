/*
 * Works out the module folder's path and the module ids carried by .obb file names, by splitting
 * text alone and without touching the disk.
 */
#include "storage/busca_obb.h"

namespace storage {
namespace {

// Keeps empty pieces: "/a" split at "/" gives "" and "a", and an empty text gives one empty piece.
// For the last piece pos is npos, and substr cuts the oversized length to what is left.
std::vector<std::string> separa(const std::string& texto, char sep) {
  std::vector<std::string> partes;
  std::size_t inicio = 0;
  while (true) {
    std::size_t pos = texto.find(sep, inicio);
    partes.push_back(texto.substr(inicio, pos - inicio));
    if (pos == std::string::npos) return partes;
    inicio = pos + 1;
  }
}

// The extension as the file system reports it: from the last "." on.
bool extensao_obb(const std::string& nome) {
  std::size_t ponto = nome.rfind('.');
  return ponto != std::string::npos && nome.compare(ponto, std::string::npos, ".obb") == 0;
}

}  // namespace

// Keeps the path up to "Android", or all but its last segment when there is none.
// "/sd/Android/data/x" gives "//sd/Android/obb/moduloZelvos"; the empty segment before the first
// "/" makes the double slash.
std::string pasta_obb(const std::string& caminho) {
  std::vector<std::string> segmentos = separa(caminho, '/');
  std::string prefixo;
  for (std::size_t i = 0; i + 1 < segmentos.size(); ++i) {
    prefixo += "/" + segmentos[i];
    if (segmentos[i] == "Android") break;
  }
  return prefixo + "/obb/moduloZelvos";
}

// The id is the piece after the second "o": "modulo12.obb" is cut to "modulo12" and split into
// "m", "dul" and "12". A name with fewer than two "o" before its first "." has no id.
std::optional<std::string> id_do_modulo(const std::string& nome) {
  std::vector<std::string> pedacos = separa(nome.substr(0, nome.find('.')), 'o');
  if (pedacos.size() < 3) return std::nullopt;
  return pedacos[2];
}

// Each id is followed by a comma, so "modulo1.obb" and "modulo2.obb" give "1,2,". One .obb name
// without an id voids the whole result, whereas a list with no .obb name gives "".
std::optional<std::string> ids_dos_modulos(const std::vector<std::string>& arquivos) {
  std::string ids;
  for (const std::string& nome : arquivos) {
    if (!extensao_obb(nome)) continue;
    std::optional<std::string> id = id_do_modulo(nome);
    if (!id) return std::nullopt;
    ids += *id + ",";
  }
  return ids;
}

}  // namespace storage
