/*
 * Turns a book id into folder paths and a version list position, and applies the removal to both.
 * Callers validate the text with id_decimal first, then pass the number to apaga_pastas and
 * zera_versao.
 */
#include "removal/pastas_livro.h"

#include <charconv>
#include <vector>

#include "content/versoes.h"
#include "core/Estaticos.h"
#include "platform/host/files.h"
#include "platform/host/log.h"

namespace remocao {

std::optional<int> id_decimal(std::string_view texto) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the conversion below cannot
  // overflow.
  if (texto.empty() || texto.size() > 9) return std::nullopt;
  for (char c : texto)
    if (c < '0' || c > '9') return std::nullopt;
  int valor = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return valor;
}

const char* prefixo(int tipo_midia) { return tipo_midia == Estaticos::VIDEO ? "modulov" : "modulo"; }

Pastas apaga_pastas(std::string raiz, int tipo_midia, int id) {
  if (raiz.empty() || id < 0) return Pastas::Ausentes;
  if (raiz.back() != '/') raiz += '/';
  const std::string pasta = raiz + prefixo(tipo_midia) + std::to_string(id);
  if (!platform::files::is_directory(pasta)) return Pastas::Ausentes;
  platform::log::info("EXCLUIR LIVRO ::: " + pasta);
  bool ok = platform::files::remove_all(pasta);
  const std::string provas = pasta + "p";
  // remove_all stands left of && so the second folder is still deleted when the first one failed.
  if (platform::files::exists(provas)) ok = platform::files::remove_all(provas) && ok;
  if (!ok) platform::log::warn("EXCLUIR LIVRO falhou ::: " + pasta);
  return ok ? Pastas::Apagadas : Pastas::Falhou;
}

std::string zera_versao(std::string_view lista, int indice) {
  // id_decimal accepts ids up to 999999999; without this bound such an id would grow the list to a
  // billion elements.
  if (indice < 0 || indice > content::kMaiorIdLivro) {
    platform::log::warn("VERSOES ::: livro " + std::to_string(indice) + " fora de qualquer catalogo; lista sem mudanca");
    return std::string(lista);
  }
  // An empty text is a list with no elements, not one empty element.
  std::vector<std::string> elementos;
  if (!lista.empty()) elementos = content::divide_versoes(lista);
  const auto i = static_cast<std::size_t>(indice);
  // With 2 elements and index 4 the list grows to 5, the new ones all "0".
  if (elementos.size() <= i) elementos.resize(i + 1, std::string(1, '0'));
  elementos[i].assign(1, '0');
  return content::junta_versoes(elementos);
}

}  // namespace remocao
