#include "video/catalogo_video.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/io/json.h"

namespace video {

namespace {

using Json = nlohmann::ordered_json;

// The text form of a member: a string as it is, a number, flag or null as JSON writes it, a
// list or object as ""; nothing when the member is missing.
std::optional<std::string> folha(const Json& objeto, const char* chave) {
  if (!objeto.is_object()) return std::nullopt;
  auto it = objeto.find(chave);
  if (it == objeto.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_array() || it->is_object()) return std::string();
  return platform::json::dump_compact(*it);
}

const Json* lista(const Json& objeto, const char* chave) {
  if (!objeto.is_object()) return nullptr;
  auto it = objeto.find(chave);
  return it != objeto.end() && it->is_array() ? &*it : nullptr;
}

ConteudoVideo le_conteudo(const Json& c, bool* ok) {
  ConteudoVideo conteudo;
  std::optional<std::string> pasta = folha(c, "Pasta");
  const Json* videos = lista(c, "Videos");
  if (!pasta || !videos) {
    *ok = false;
    return conteudo;
  }
  conteudo.Pasta = *pasta;
  for (const Json& v : *videos) {
    std::optional<std::string> nome = folha(v, "Video");
    if (!nome) {
      conteudo.inteiro = false;
      break;
    }
    conteudo.Videos.push_back(*nome);
  }
  *ok = true;
  return conteudo;
}

// False when the module lacks its title or its content list: the first level stops there.
bool le_modulo(const Json& m, ModuloVideo& modulo) {
  std::optional<std::string> titulo = folha(m, "Titulo");
  const Json* conteudos = lista(m, "Conteudo");
  if (!titulo || !conteudos) return false;
  modulo.Titulo = *titulo;
  for (const Json& c : *conteudos) {
    bool ok = false;
    ConteudoVideo conteudo = le_conteudo(c, &ok);
    if (!ok) {
      modulo.inteiro = false;
      break;
    }
    if (!conteudo.inteiro) modulo.inteiro = false;
    modulo.Conteudo.push_back(std::move(conteudo));
  }
  return true;
}

}  // namespace

CatalogoVideo le_catalogo(std::string_view texto) {
  CatalogoVideo catalogo;
  Json raiz;
  if (!platform::json::parse(texto, raiz)) return catalogo;
  const Json* data = lista(raiz, "data");
  if (!data || data->empty()) return catalogo;
  const Json& livro = data->front();
  std::optional<std::string> caminho = folha(livro, "CaminhoRaiz");
  std::optional<std::string> titulo = folha(livro, "Livro");
  const Json* modulos = lista(livro, "Modulo");
  if (!caminho || !titulo) return catalogo;
  catalogo.cabecalho = true;
  catalogo.CaminhoRaiz = *caminho;
  catalogo.Livro = *titulo;
  if (!modulos) return catalogo;
  for (const Json& m : *modulos) {
    ModuloVideo modulo;
    if (!le_modulo(m, modulo)) return catalogo;
    // A module without a title is one button for its first video; without one it stops the level.
    if (modulo.Titulo.empty() && !modulo.tem_video_unico()) return catalogo;
    catalogo.Modulo.push_back(std::move(modulo));
  }
  catalogo.inteiro = true;
  return catalogo;
}

}  // namespace video
