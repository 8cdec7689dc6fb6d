/*
 * Treats the list as plain text: each public function parses it into lines, searches or edits
 * them, and the editing ones return a new text for the caller to store. No state is kept between
 * calls. New entries go to the back, so the front holds the oldest ones and trimming starts there.
 */
#include "library/posicoes.h"

#include <charconv>
#include <deque>
#include <filesystem>
#include <system_error>

namespace library {

namespace {

struct Linha {
  double segundos = 0;
  std::string faixa;
};

// Lines that cannot be read are dropped: the list is the player's own and rebuilt as it goes.
std::deque<Linha> le(std::string_view lista) {
  std::deque<Linha> linhas;
  while (!lista.empty()) {
    std::size_t fim = lista.find('\n');
    std::string_view linha = lista.substr(0, fim);
    // The last line needs no newline: the remainder becomes empty and the loop ends.
    lista = fim == std::string_view::npos ? std::string_view() : lista.substr(fim + 1);
    std::size_t tab = linha.find('\t');
    if (tab == std::string_view::npos || tab + 1 >= linha.size()) continue;
    Linha l;
    auto [fim_numero, erro] = std::from_chars(linha.data(), linha.data() + tab, l.segundos);
    // The number must fill the whole text before the tab: "12.5" is accepted, "12x" drops the
    // line.
    if (erro != std::errc() || fim_numero != linha.data() + tab) continue;
    l.faixa = std::string(linha.substr(tab + 1));
    linhas.push_back(std::move(l));
  }
  return linhas;
}

std::string escreve(const std::deque<Linha>& linhas) {
  std::string texto;
  for (const Linha& l : linhas) {
    char numero[32];
    // Fixed notation with one decimal, whatever the locale: 83.27 is written as "83.3".
    auto [fim, erro] = std::to_chars(numero, numero + sizeof numero, l.segundos, std::chars_format::fixed, 1);
    if (erro != std::errc()) continue;
    texto.append(numero, fim).append("\t").append(l.faixa).append("\n");
  }
  return texto;
}

}  // namespace

std::optional<double> posicao_guardada(std::string_view lista, std::string_view faixa) {
  for (const Linha& l : le(lista))
    if (l.faixa == faixa) return l.segundos;
  return std::nullopt;
}

std::string guarda_posicao(std::string_view lista, std::string_view faixa, double segundos, double comprimento) {
  std::deque<Linha> linhas = le(lista);
  // The old line goes before the new one is added, so a track has one line at most and moves to
  // the recent end.
  std::erase_if(linhas, [&](const Linha& l) { return l.faixa == faixa; });
  // For a track of 300 seconds, places from 2 up to but not including 290 are kept. A track of
  // exactly 60 seconds is not remembered.
  if (comprimento > kMinimoParaLembrar && segundos >= kComecoDaFaixa && segundos < comprimento - kFimDaFaixa)
    linhas.push_back({segundos, std::string(faixa)});
  while (linhas.size() > kMaximoPosicoes) linhas.pop_front();
  return escreve(linhas);
}

std::string sem_faixas_ausentes(std::string_view lista) {
  std::deque<Linha> linhas = le(lista);
  std::error_code erro;
  // With an error code, exists returns false instead of throwing, so a path that cannot be checked
  // leaves the list too.
  std::erase_if(linhas, [&](const Linha& l) { return !std::filesystem::exists(l.faixa, erro); });
  return escreve(linhas);
}

}  // namespace library
