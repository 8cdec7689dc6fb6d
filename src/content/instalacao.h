#pragma once
// How a downloaded book becomes an installed one. Its archive is unpacked into a provisional
// folder of the content root, and only a complete extraction takes the place of the installed
// folders, swapped in whole; the book joins the saved download list only then. A failed download removes what it
// wrote and leaves a book installed before exactly as it was: folders, record and version.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ControleLivros.h"

namespace content {

// The hidden folder of the content root where book `id` is unpacked: raiz + ".baixando" + id.
std::string pasta_provisoria(const std::string& raiz, int id);

// Puts a complete provisional folder in place of the installed one, top entry by top entry
// (the book's folders: "modulo" + id, and "modulo" + id + "p"), each exchanged in one step with the
// installed entry of the same name, under a journal written before the first exchange and removed
// after the last; the old versions go with the provisional folder. `instala` runs it whole; a
// kill between two steps is finished by conclui_trocas at the next start.
class Troca {
 public:
  struct Entrada {
    std::string nome;
    std::uint64_t nova = 0;  // the identity of the new version (a rename keeps it)
  };
  Troca(std::string provisoria, std::string raiz);
  // Lists the entries and writes the journal; false (logged) when either fails.
  bool prepara();
  std::size_t passos() const { return entradas_.size(); }
  // Puts entry i in place; on failure undoes the earlier steps, so the old version stays whole.
  bool passo(std::size_t i);
  // Removes the journal, then the old versions.
  void termina();

 private:
  std::string provisoria_;
  std::string raiz_;
  std::vector<Entrada> entradas_;
};

// Finishes, in the content root, every swap that a kill cut short (its journal is there): each
// entry not yet in place is put in place, so the new version ends whole. Then removes every
// provisional folder left, the ones of downloads cut short included.
void conclui_trocas(const std::string& raiz);

// The whole swap of a provisional folder into the root. False (logged) when an entry could not
// be put in place; the installed book is then as it was.
bool instala(const std::string& provisoria, const std::string& raiz);

// Removes what a failed download of a book wrote: its archive file and its provisional folder.
void descarta(const std::string& arquivo, const std::string& provisoria);

// Records book `id` as downloaded: its entries among the ticked books `pendentes` join the saved
// download list, unless the list has the book in that media type already, and leave `pendentes`.
void registra_baixado(std::vector<ControleLivros::InfoLivro>& pendentes, const std::string& id);

}  // namespace content
