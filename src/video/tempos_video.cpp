/*
 * Turns seconds into clock texts and pulls an API level out of a system description, all without
 * shared state.
 */
#include "video/tempos_video.h"

#include <cmath>

#include "library/tempo_faixa.h"

namespace video {
namespace {

// Appending keeps g++ 12's false -Wrestrict alarm about "0" + text away.
std::string duas_casas(long long valor) {
  std::string texto = valor <= 9 ? "0" : "";
  texto += std::to_string(valor);
  return texto;
}

}  // namespace

std::string texto_transHr(double segundos) {
  return library::formata_tempo(library::segundos_inteiros(segundos < 0 ? 0 : segundos));
}

std::string paraTempo(double segundos) {
  // The comparison also sends NaN to 0, before the cast to an integer.
  const long long inteiros = segundos > 0 ? static_cast<long long>(std::floor(segundos)) : 0;
  std::string texto = duas_casas(inteiros / 60);
  texto += ':';
  texto += duas_casas(inteiros % 60);
  return texto;
}

std::optional<int> nivel_api(const std::string& descricao) {
  const std::size_t traco = descricao.find('-');
  if (traco == std::string::npos) return std::nullopt;
  std::string peca = descricao.substr(traco + 1);
  // "28 (PKQ1...)" is cut at the space and leaves "28".
  peca = peca.substr(0, peca.find_first_of("- "));
  // Digits only, and at most four, so std::stoi can neither throw nor overflow.
  if (peca.empty() || peca.size() > 4 || peca.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(peca);
}

}  // namespace video
