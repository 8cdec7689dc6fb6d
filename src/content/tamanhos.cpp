/*
 * Formats byte counts for display, measures a book's folders, and keeps the measurements in one
 * map in memory, keyed by root and book id. A caller asks tamanho_guardado first, and on nothing
 * runs espaco_do_livro and hands the result to guarda_tamanho.
 */
#include "content/tamanhos.h"

#include <cstdio>
#include <map>
#include <utility>

#include "content/download_pipeline.h"
#include "platform/host/files.h"

namespace content {

namespace {

struct Medida {
  std::string versao;
  std::uint64_t bytes = 0;
};

// Touched on the interface thread only: the jobs answer with their bytes, the task keeps them.
std::map<std::pair<std::string, int>, Medida>& medidas() {
  static std::map<std::pair<std::string, int>, Medida> guardadas;
  return guardadas;
}

}  // namespace

std::string texto_tamanho(std::uint64_t bytes) {
  const bool giga = bytes >= 999'950'000;  // what would read "1000,0 MB" reads "1,0 GB"
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.1f %s", static_cast<double>(bytes) / (giga ? 1e9 : 1e6), giga ? "GB" : "MB");
  std::string resultado = texto;
  // Only a point is replaced, so a locale that already prints a comma is left as it is: 312400000
  // gives "312,4 MB".
  if (auto ponto = resultado.find('.'); ponto != std::string::npos) resultado[ponto] = ',';
  return resultado;
}

std::uint64_t espaco_do_livro(const std::string& raiz, int id) {
  const std::string pasta = junta_caminho(raiz, "modulo" + std::to_string(id));
  return platform::files::disk_usage({pasta, pasta + "p"});
}

std::optional<std::uint64_t> tamanho_guardado(const std::string& raiz, int id, const std::string& versao) {
  auto it = medidas().find({raiz, id});
  // A size measured at another version counts as absent, but stays in the map until guarda_tamanho
  // overwrites it.
  if (it == medidas().end() || it->second.versao != versao) return std::nullopt;
  return it->second.bytes;
}

void guarda_tamanho(const std::string& raiz, int id, const std::string& versao, std::uint64_t bytes) {
  medidas()[{raiz, id}] = {versao, bytes};
}

void esquece_tamanho(int id) {
  // The id is the second half of the key, so every root has to be scanned.
  std::erase_if(medidas(), [id](const auto& medida) { return medida.first.second == id; });
}

void esquece_tamanhos() { medidas().clear(); }

}  // namespace content
