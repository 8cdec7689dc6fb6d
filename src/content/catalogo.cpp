/*
 * Works out which books, folders and covers the lists may use, from plain lists and the folders on
 * storage. The functions keep no state and do not call one another. Book ids count from 1 and list
 * positions from 0, so mixing the two picks the neighbouring book.
 */
#include "content/catalogo.h"

#include "content/versoes.h"
#include "core/texto.h"
#include "platform/host/files.h"
#include "platform/host/log.h"

namespace content {

bool tem_video(const std::vector<std::string>& livros_video, int id) {
  // Line id - 1, whichever line it is: the last line of a list that has no final line feed
  // belongs to a book as much as any other (the download takes its address from the same line).
  if (id < 1 || !indice_valido(id - 1, livros_video.size())) return false;
  return livros_video[static_cast<std::size_t>(id - 1)].size() > 4;
}

void limpa_pastas_online(const std::string& raiz, const std::string& complemento, int quantidade) {
  namespace files = platform::files;
  for (int a = 0; a < quantidade; ++a) {
    std::string pasta = raiz + complemento + std::to_string(a);
    if (!files::exists(pasta)) continue;
    files::remove_all(pasta);
    platform::log::info("APAGOU PASTA ONLINE ::: " + pasta);
    if (files::exists(pasta + "p")) files::remove_all(pasta + "p");
  }
}

std::string livros_na_pasta(const std::string& raiz) {
  std::string livros;
  for (int n = 1; n <= 100; ++n)
    if (platform::files::exists(raiz + "/Orlan Audios/sons/modulo" + std::to_string(n)))
      livros += std::to_string(n) + "-";
  return livros;
}

std::optional<std::vector<std::string>> posicoes_liberadas(const std::string& status,
                                                           const std::vector<std::string>& capas,
                                                           const std::vector<std::string>& livros) {
  if (status != "N") {
    // Empty places keep their slot: covers "capa1", "b", "capa3" give "0", "", "2".
    std::vector<std::string> liberados(capas.size());
    for (std::size_t i = 0; i < capas.size(); ++i)
      if (capas[i] != "b") liberados[i] = std::to_string(i);
    return liberados;
  }
  // Sized by the books here, not by the covers: entry i answers for livros[i].
  std::vector<std::string> liberados(livros.size());
  for (std::size_t i = 0; i < livros.size(); ++i) {
    int posicao = 0;
    // Checked before it is used as an index. One bad entry refuses the whole list, because an
    // empty slot would read like a "b" cover.
    if (!core::numero(livros[i], posicao) || posicao < 0 || posicao >= static_cast<int>(capas.size()))
      return std::nullopt;
    const std::string& capa = capas[static_cast<std::size_t>(posicao)];
    if (capa == "b") continue;
    std::string nome = capa;
    // Searches from the start after each cut, since erasing can join a new match: "cacapapa"
    // becomes "capa" and then "". An ordinary "capa12" gives "12".
    for (auto at = nome.find("capa"); at != std::string::npos; at = nome.find("capa")) nome.erase(at, 4);
    liberados[i] = nome;
  }
  return liberados;
}

}  // namespace content
