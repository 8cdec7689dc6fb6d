#include "core/Estaticos.h"

#include <charconv>

#include "core/Prefs.h"

namespace {

std::vector<std::string> partes(const std::string& texto, char separador) {
  std::vector<std::string> saida;
  std::string::size_type inicio = 0;
  while (true) {
    auto fim = texto.find(separador, inicio);
    saida.push_back(texto.substr(inicio, fim - inicio));
    if (fim == std::string::npos) return saida;
    inicio = fim + 1;
  }
}

// A whole decimal integer, optionally signed and surrounded by white space, as the record's id
// field is converted; nothing else converts.
bool inteiro(const std::string& texto, int& valor) {
  auto b = texto.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  auto e = texto.find_last_not_of(" \t\r\n");
  const char* first = texto.data() + b;
  const char* last = texto.data() + e + 1;
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, valor);
  return ec == std::errc() && ptr == last;
}

}  // namespace

void Estaticos::CarregaDisponiveis() { LivrosDisponiveis = Prefs::GetString("LivrosDisponiveis"); }

std::string Estaticos::PegaNome(int id) {
  for (const std::string& registro : partes(Prefs::GetString("LivrosDisponiveis"), '*')) {
    std::vector<std::string> campos = partes(registro, '|');
    int valor = 0;
    if (!inteiro(campos[0], valor)) return "";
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
