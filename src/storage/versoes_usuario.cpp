/*
 * Brings a version list into the form its caller works with: an empty list is filled in, a short
 * one lengthened, and ones are masked in a copy. Nothing is stored here; gravar is set only when
 * the stored text has to change, and the masking shows in devolvida alone.
 */
#include "storage/versoes_usuario.h"

#include <charconv>
#include <vector>

namespace storage {
namespace {

constexpr int kElementosPadrao = 223;
constexpr std::size_t kMinimoElementos = 100;
constexpr int kAcrescimo = 100;

std::vector<std::string> separa(const std::string& texto) {
  std::vector<std::string> partes;
  std::size_t inicio = 0;
  while (true) {
    std::size_t virgula = texto.find(',', inicio);
    // After the last comma virgula is npos, and the huge count makes substr take the rest. An
    // empty text gives one empty element, and "1," gives two.
    partes.push_back(texto.substr(inicio, virgula - inicio));
    if (virgula == std::string::npos) return partes;
    inicio = virgula + 1;
  }
}

std::optional<long> inteiro(const std::string& elemento) {
  const char* fim = elemento.data() + elemento.size();
  const char* comeco = elemento.data();
  // std::from_chars accepts a leading minus but no plus, so the plus is stepped over first.
  if (comeco != fim && *comeco == '+') ++comeco;
  long valor = 0;
  auto [ptr, ec] = std::from_chars(comeco, fim, valor);
  // The number must fill the whole element: "12a", "1 ", an empty element and a value too large
  // for long all give nothing.
  if (ec != std::errc() || ptr != fim || comeco == fim) return std::nullopt;
  return valor;
}

}  // namespace

std::string versoes_padrao() {
  std::string lista = "0";
  for (int i = 1; i < kElementosPadrao; ++i) lista += ",0";
  return lista;
}

VersoesNormalizadas normaliza_versoes(const std::string& lida) {
  VersoesNormalizadas r;
  if (lida.empty()) {
    r.gravar = versoes_padrao();
    r.devolvida = *r.gravar;
    return r;
  }
  std::string lista = lida;
  std::vector<std::string> elementos = separa(lista);
  if (elementos.size() < kMinimoElementos) {
    // One extension is enough to reach the minimum: 5 elements become 105, and 99 become 199. The
    // list is then split again so that the copy below includes the new zeros.
    for (int i = 0; i < kAcrescimo; ++i) lista += ",0";
    r.gravar = lista;
    elementos = separa(lista);
  }
  std::string copia;
  for (std::size_t i = 0; i < elementos.size(); ++i) {
    std::optional<long> valor = inteiro(elementos[i]);
    if (!valor) {
      r.erro = true;
      r.devolvida = lista;
      return r;
    }
    if (i) copia += ',';
    // Compared by value, so "01" and "+1" are masked like "1"; other elements keep their spelling.
    copia += *valor == 1 ? std::string("0") : elementos[i];
  }
  r.devolvida = copia;
  return r;
}

}  // namespace storage
