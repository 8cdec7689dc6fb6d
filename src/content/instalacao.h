#pragma once
// How a downloaded book becomes an installed one. Its archive is unpacked into a provisional
// folder of the content root, and only a complete extraction takes the place of the installed
// folders, swapped in whole; the book's records (its version, the saved download list) follow
// under the same journal, so folders and records always agree. A failed download removes what
// it wrote and leaves a book installed before exactly as it was: folders, record and version.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ControleLivros.h"

namespace core {
class Tela;
}

namespace content {

// The hidden folder of the content root where book `id` is unpacked: raiz + ".baixando" + id.
std::string pasta_provisoria(const std::string& raiz, int id);

// What an installed book records of itself once its folders are in place.
struct Registro {
  int livro = -1;
  // Audio: element `livro` of "versoesUsuario" and the value of "VERSAOA" + livro. Video
  // downloads record no version.
  std::optional<std::string> versao;
  int versaoa = 0;
  // The ticked entries of the book, joining the saved download list unless it has the book in
  // that media type already.
  std::vector<ControleLivros::InfoLivro> salvos;
};
// Writes the records; a second time changes nothing.
void aplica_registro(const core::Tela& tela, const Registro& registro);

// Puts a complete provisional folder in place of the installed one, top entry by top entry
// (the book's folders: "modulo" + id, and "modulo" + id + "p"), each exchanged in one step with the
// installed entry of the same name, under a journal written before the first exchange and removed
// after the records are written; the old versions go with the provisional folder. `instala`
// runs it whole; a kill at any point is settled by conclui_trocas at the next start.
class Troca {
 public:
  struct Entrada {
    std::string nome;
    std::uint64_t nova = 0;  // the identity of the new version (a rename keeps it)
  };
  Troca(std::string provisoria, std::string raiz, Registro registro = {});
  // Lists the entries and writes the journal, records included; false (logged) when either fails.
  bool prepara();
  std::size_t passos() const { return entradas_.size(); }
  // Puts entry i in place; on failure undoes the earlier steps, so the old version stays whole.
  bool passo(std::size_t i);
  // Writes the records, removes the journal, then the old versions.
  void termina(const core::Tela& tela);

 private:
  std::string provisoria_;
  std::string raiz_;
  Registro registro_;
  std::vector<Entrada> entradas_;
};

// Settles, in the content root, every swap that a kill cut short (its journal is there): a
// complete journal is finished (each entry not yet in place is put in place, then the records
// are written), and should an entry fail, or the journal be cut short itself, the entries
// already in place go back, so the old version is whole with its records. Then removes every
// provisional folder left, the ones of downloads cut short included (on the job runner, the
// folders first renamed aside at once so that a new download never meets them).
void conclui_trocas(const core::Tela& tela, const std::string& raiz);

// The whole swap of a provisional folder into the root, the records written at its end. False
// (logged) when an entry could not be put in place; the installed book and its records are
// then as they were.
bool instala(const core::Tela& tela, const std::string& provisoria, const std::string& raiz, const Registro& registro);

// Empties the staging folder for a new download of its book, left by a run that ended
// mid-extraction. False (logged), with the folder untouched, while a swap that could not be undone
// keeps its journal there: the folder then holds the old versions, which the next start settles.
bool limpa_provisoria(const std::string& provisoria);

// Removes what a failed download of a book wrote: its archive file and its provisional folder,
// unless a swap that could not be undone left its journal there.
void descarta(const std::string& arquivo, const std::string& provisoria);

// The entries of book `id` among the ticked books `pendentes`.
std::vector<ControleLivros::InfoLivro> pendentes_do_livro(const std::vector<ControleLivros::InfoLivro>& pendentes,
                                                          const std::string& id);

}  // namespace content
