#pragma once
// The places where tracks were left, so that a long track opened again from its list goes on
// where the listener stopped. One text holds the list (chaves::posicoesAudios: keys are never
// deleted): one line per track, "seconds<TAB>full path", the most recent last, at most
// kMaximoPosicoes.

#include <optional>
#include <string>
#include <string_view>

namespace library {

inline constexpr std::size_t kMaximoPosicoes = 200;
inline constexpr double kMinimoParaLembrar = 60;  // seconds: shorter tracks always start at 0
inline constexpr double kFimDaFaixa = 10;         // left within its last seconds: heard out
inline constexpr double kComecoDaFaixa = 2;       // left within its first seconds: not begun

// The place a track was left, if the list holds one.
std::optional<double> posicao_guardada(std::string_view lista, std::string_view faixa);

// The list after leaving `faixa` at `segundos` of `comprimento`: a long track left between its
// first and its last seconds is (re)placed at the end, any other leaves the list; the oldest
// lines go beyond kMaximoPosicoes.
std::string guarda_posicao(std::string_view lista, std::string_view faixa, double segundos, double comprimento);

// The list without the tracks whose files are gone (a removed book, an online book's folder).
std::string sem_faixas_ausentes(std::string_view lista);

}  // namespace library
