/*
 * Splits and joins version lists and answers, by position, whether a book needs downloading and
 * what the device's list becomes afterwards. Positions pass through indice_valido before the
 * device's list is indexed.
 */
#include "content/versoes.h"

#include "core/texto.h"

namespace content {

bool indice_valido(int id, std::size_t tamanho) {
  return id >= 0 && id <= kMaiorIdLivro && static_cast<std::size_t>(id) < tamanho;
}

std::vector<std::string> divide_versoes(std::string_view lista) { return core::divide(lista, ','); }

std::string junta_versoes(const std::vector<std::string>& elementos) {
  std::string texto;
  for (std::size_t i = 0; i < elementos.size(); ++i) {
    if (i) texto += ',';
    texto += elementos[i];
  }
  return texto;
}

std::optional<bool> precisa_baixar(const std::vector<std::string>& servidor,
                                   const std::vector<std::string>& dispositivo, int id) {
  if (!indice_valido(id, dispositivo.size())) return std::nullopt;
  const std::string& meu = dispositivo[static_cast<std::size_t>(id)];
  // Tested before the server's list is looked at, so a book not held is offered even when the
  // server has no element for it.
  if (meu == "0") return true;
  if (!indice_valido(id, servidor.size())) return std::nullopt;
  int do_servidor = 0, do_dispositivo = 0;
  if (!core::numero(servidor[static_cast<std::size_t>(id)], do_servidor) || !core::numero(meu, do_dispositivo))
    return std::nullopt;
  // Compared as numbers, since as text "10" would sort before "9".
  return do_servidor > do_dispositivo;
}

std::optional<std::string> versoes_apos_download(std::vector<std::string> dispositivo,
                                                 const std::vector<std::string>& servidor, int id) {
  if (!indice_valido(id, dispositivo.size())) return std::nullopt;
  auto n = static_cast<std::size_t>(id);
  // The list is a by-value copy, so the caller's stays unchanged. Device "1,0,4" and server
  // "1,6,4" with id 1 give "1,6,4"; server "1" gives "1,0,4".
  dispositivo[n] = n < servidor.size() ? servidor[n] : std::string("0");
  return junta_versoes(dispositivo);
}

}  // namespace content
