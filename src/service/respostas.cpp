/*
 * Takes the service's answers apart by plain text search. A login page is reduced to its payload,
 * then split into fields, then judged by login_aceito(); the book list is simply what stands
 * between the braces.
 */
#include "service/respostas.h"

#include "core/texto.h"

namespace service {

namespace {

// Replaces every marker with "^", takes the second piece between "^"s and cuts it at the first
// "<". A page without the marker has no payload.
std::optional<std::string> depois_do_marcador(std::string_view pagina, std::string_view marcador) {
  // This test guarantees at least one "^" in the rewritten page, so the second piece read below
  // exists.
  if (pagina.find(marcador) == std::string_view::npos) return std::nullopt;
  std::string trocada;
  trocada.reserve(pagina.size());
  for (std::size_t i = 0; i < pagina.size();) {
    if (pagina.substr(i, marcador.size()) == marcador) {
      trocada += '^';
      i += marcador.size();
    } else {
      trocada += pagina[i++];
    }
  }
  // For example, a page with "Label1">*O*x</span> leaves "*O*x</span>" as the second piece, and
  // the cut gives "*O*x".
  std::vector<std::string> pecas = core::divide(trocada, '^');
  return core::divide(pecas[1], '<').front();
}

}  // namespace

std::optional<std::string> extrai_payload(std::string_view pagina) {
  return depois_do_marcador(pagina, "\"Label1\">");
}

std::optional<std::string> extrai_payload_sem_aspas(std::string_view pagina) {
  std::string sem_aspas;
  sem_aspas.reserve(pagina.size());
  for (char c : pagina)
    if (c != '"') sem_aspas += c;
  return depois_do_marcador(sem_aspas, "Label1>");
}

std::optional<std::string> extrai_lista_livros(std::string_view resposta) {
  std::size_t abre = resposta.find('{');
  if (abre == std::string_view::npos) return std::nullopt;
  std::string_view resto = resposta.substr(abre + 1);
  // Without a closing brace find() gives npos and the whole rest is taken. "x{a*b*}y" gives
  // "a*b*".
  return std::string(resto.substr(0, resto.find('}')));
}

RespostaLogin analisa_login(std::string payload) {
  RespostaLogin r;
  std::vector<std::string> campos = core::divide(payload, '*');
  if (payload.size() >= 4 && campos.size() > 1) r.tipo = campos[1];
  if (campos.size() > 4) r.livros = campos[4];
  // The payload is moved only here, after its size and fields have been read.
  r.payload = std::move(payload);
  return r;
}

bool login_aceito(const RespostaLogin& resposta, std::string_view usuario, std::string_view senha) {
  // An empty name or password is refused whatever the service answered. Types other than "N" pass,
  // so telling coordinators apart is left to the caller.
  return resposta.payload.size() >= 3 && !usuario.empty() && !senha.empty() && resposta.tipo != "N";
}

}  // namespace service
