#pragma once
// The content folder tree as the lessons screen reads it: what a folder lists, how a lesson
// folder's name becomes its button, and the path forms ("//" where the root's final "/" meets
// "/modulo").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace library {

// The names of a folder's sub-folders in natural order (library/ordem_natural.h), then the names
// of its files ending in ".mp4", in the same order. Nothing when the folder is missing or cannot be
// read.
std::optional<std::vector<std::string>> lista_pasta(const std::string& caminho);

// Every "//" replaced by "/", left to right without overlap (as a plain text replacement).
std::string sem_barra_dupla(std::string_view caminho);

// Whether two folder texts name the same folder ("R//modulo1" and "R/modulo1/" do).
bool mesma_pasta(std::string_view a, std::string_view b);

// The folder that holds `caminho`.
std::string pasta_acima(std::string_view caminho);

// A lesson button: a name with one "+" gives a disabled button labelled without it; with two or
// more, a disabled button with an empty label.
struct BotaoLicao {
  std::string rotulo;
  bool habilitado = true;
};

// The letters (UTF-8 code points) that fit on one line of a list button. A longer label wraps;
// shorter ones stay on one line, which is cheaper to draw on long listings.
inline constexpr std::size_t kLetrasNumaLinha = 16;
bool rotulo_longo(std::string_view rotulo);
BotaoLicao botao_licao(std::string_view nome);

// Whether a lesson label names a video file: it contains "MP4" in any letter case.
bool e_video(std::string_view licao);

}  // namespace library
