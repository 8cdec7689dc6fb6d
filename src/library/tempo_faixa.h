#pragma once
// The times of the audio player: "MM:SS" labels and a clip's length in whole seconds.

#include <string>

namespace library {

// "0" + numero when numero read as an integer is below 10, else numero.
std::string duas_casas(const std::string& numero);
// Seconds as "MM:SS", taken modulo one hour (125 gives "02:05", 3600 gives "00:00").
std::string formata_tempo(long long segundos);
// The nearest whole second, halves going to the even neighbour (2.5 gives 2, 3.5 gives 4).
long long segundos_inteiros(double segundos);

}  // namespace library
