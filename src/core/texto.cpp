/*
 * Cuts separated text into pieces and reads whole integers; both helpers keep no state.
 */
#include "core/texto.h"

#include <charconv>

namespace core {

std::vector<std::string> divide(std::string_view texto, char separador) {
  std::vector<std::string> pecas;
  std::size_t inicio = 0;
  while (true) {
    std::size_t at = texto.find(separador, inicio);
    if (at == std::string_view::npos) {
      pecas.emplace_back(texto.substr(inicio));
      return pecas;
    }
    pecas.emplace_back(texto.substr(inicio, at - inicio));
    inicio = at + 1;
  }
}

bool numero(std::string_view texto, int& valor) {
  constexpr std::string_view kBrancos = " \t\r\n\v\f";
  auto b = texto.find_first_not_of(kBrancos);
  if (b == std::string_view::npos) return false;
  texto = texto.substr(b, texto.find_last_not_of(kBrancos) - b + 1);
  // from_chars accepts a minus sign but no plus, so one leading "+" is dropped here; a lone "+"
  // then leaves nothing and is refused.
  if (texto.front() == '+') texto.remove_prefix(1);
  if (texto.empty()) return false;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // Stopping early counts as failure: "3a" returns false, although valor already holds 3 by then.
  return erro == std::errc() && fim == texto.data() + texto.size();
}

}  // namespace core
