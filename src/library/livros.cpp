/*
 * Walks the records in stored order and returns at the first match, so a later record with the
 * same id is not reached.
 */
#include "library/livros.h"

#include <vector>

#include "platform/host/log.h"
#include "core/texto.h"

namespace library {

std::string nome_do_livro(std::string_view lista, int id) {
  for (const std::string& registro : core::divide(lista, '*')) {
    std::vector<std::string> campos = core::divide(registro, '|');
    int valor = 0;
    if (!core::numero(campos[0], valor)) {
      platform::log::info("ERRO NOME::: " + campos[0]);
      return "";
    }
    // A matching record with no second field gives "", the same answer as no match.
    if (valor == id) return campos.size() > 1 ? campos[1] : "";
  }
  return "";
}

}  // namespace library
