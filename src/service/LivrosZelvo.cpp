/*
 * Keeps the book list as raw record texts and splits them again at each lookup, scanning from the
 * front. Livros is shared static state, so lookups find nothing until Carrega has filled it.
 */
#include "service/LivrosZelvo.h"

#include <optional>

#include "core/kit.h"
#include "core/texto.h"
#include "service/respostas.h"

std::vector<std::string> LivrosZelvo::Livros;

namespace {

// The fields of the first record with this id; nothing when the search ends without one.
std::optional<std::vector<std::string>> registro(int id) {
  for (const std::string& livro : LivrosZelvo::Livros) {
    std::vector<std::string> campos = core::divide(livro, '|');
    int valor = 0;
    if (!core::numero(campos[0], valor)) return std::nullopt;
    if (valor == id) return campos;
  }
  return std::nullopt;
}

}  // namespace

void LivrosZelvo::Carrega(std::string_view lista) { Livros = core::divide(lista, '*'); }

std::string LivrosZelvo::pegaNomeLivro(int id) {
  auto campos = registro(id);
  return campos && campos->size() > 1 ? (*campos)[1] : std::string();
}

int LivrosZelvo::pegaVersao(int id) {
  auto campos = registro(id);
  int versao = 0;
  // Index 8 needs at least nine fields, so a shorter record gives 0 like an unknown id.
  if (!campos || campos->size() <= 8 || !core::numero((*campos)[8], versao)) return 0;
  return versao;
}
