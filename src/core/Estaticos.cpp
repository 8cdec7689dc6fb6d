/*
 * Looks up book names in the stored list, where '*' separates records and '|' separates fields,
 * and resets the values the screens share.
 */
#include "core/Estaticos.h"

#include "core/kit.h"

void Estaticos::CarregaDisponiveis() { LivrosDisponiveis = core::Tela::do_player().le(chaves::LivrosDisponiveis); }

std::string Estaticos::PegaNome(int id) {
  // Reads the store directly, so CarregaDisponiveis need not have run. With "3|A*5|B", id 5 gives
  // "B".
  for (const std::string& registro : core::divide(core::Tela::do_player().le(chaves::LivrosDisponiveis), '*')) {
    std::vector<std::string> campos = core::divide(registro, '|');
    int valor = 0;
    if (!core::numero(campos[0], valor)) return "";
    if (valor == id) return campos.size() > 1 ? campos[1] : "";
  }
  return "";
}

void Estaticos::reset() {
  online_ = false;
  tipo_de_midia_ = AUDIO;
  abriu_escolha_ = false;
  livros_video_.clear();
  LivrosDisponiveis.clear();
  caminho.clear();
  root.clear();
  pEx = nullptr;
}
