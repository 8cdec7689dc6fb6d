/*
 * Turns seconds into the player's time labels and rounds clip lengths.
 */
#include "library/tempo_faixa.h"

#include <cmath>
#include <cstdlib>

namespace library {

std::string duas_casas(const std::string& numero) {
  return std::atoll(numero.c_str()) < 10 ? "0" + numero : numero;
}

std::string formata_tempo(long long segundos) {
  long long s = segundos % 3600;
  // The remainder of a negative number is negative in C++, so an hour is added: -5 becomes 3595
  // and shows "59:55".
  if (s < 0) s += 3600;
  return duas_casas(std::to_string(s / 60)) + ":" + duas_casas(std::to_string(s % 60));
}

long long segundos_inteiros(double segundos) {
  double inteiro = std::floor(segundos);
  double resto = segundos - inteiro;
  if (resto > 0.5 || (resto == 0.5 && std::fmod(inteiro, 2.0) != 0)) inteiro += 1;
  return static_cast<long long>(inteiro);
}

}  // namespace library
