/*
 * Lists folders in natural order and converts between file names, labels and the "#" play list
 * text. The three listing functions share lista, which takes the kind of entry and a name filter.
 * A folder that cannot be opened gives nullopt, while an empty one gives an empty list, and
 * callers must keep the two apart. Two tests decide what is audio: e_faixa matches the exact
 * ending, and tipo_valido looks for a known type anywhere in the extension.
 */
#include "library/faixas.h"

#include <filesystem>
#include <system_error>

#include "library/ordem_natural.h"

namespace fs = std::filesystem;

namespace library {

namespace {

bool termina_em(std::string_view texto, std::string_view fim) {
  // The size test comes first because a shorter text would make the subtraction wrap around.
  return texto.size() >= fim.size() && texto.substr(texto.size() - fim.size()) == fim;
}

enum class Tipo { Arquivo, Pasta };

// The names of the entries of one kind that pass the filter, in natural order.
template <typename Filtro>
std::optional<std::vector<std::string>> lista(const std::string& pasta, Tipo tipo, Filtro filtro) {
  std::error_code erro;
  // The error_code form reports a missing folder through erro instead of throwing.
  fs::directory_iterator it(pasta, erro);
  if (erro) return std::nullopt;
  std::vector<std::string> nomes;
  for (const fs::directory_entry& entrada : it) {
    // Both checks return false when the entry's status cannot be read, so such an entry is left
    // out and the listing goes on.
    bool do_tipo = tipo == Tipo::Pasta ? entrada.is_directory(erro) : entrada.is_regular_file(erro);
    std::string nome = entrada.path().filename().string();
    if (do_tipo && filtro(nome)) nomes.push_back(std::move(nome));
  }
  // Directory iteration has no defined order, so the lists depend on this sort.
  ordena_natural(nomes);
  return nomes;
}

void remove_todos(std::string& texto, std::string_view parte) {
  // The search resumes at the same position, because erasing moved the rest of the text there:
  // "a.mp3.mp3" loses both parts and leaves "a".
  for (std::size_t at = texto.find(parte); at != std::string::npos; at = texto.find(parte, at))
    texto.erase(at, parte.size());
}

}  // namespace

std::optional<std::vector<std::string>> lista_faixas(const std::string& pasta) {
  return lista(pasta, Tipo::Arquivo, [](const std::string& nome) { return e_faixa(nome); });
}

std::optional<std::vector<std::string>> lista_arquivos(const std::string& pasta) {
  return lista(pasta, Tipo::Arquivo, [](const std::string&) { return true; });
}

std::optional<std::vector<std::string>> lista_subpastas(const std::string& pasta) {
  return lista(pasta, Tipo::Pasta, [](const std::string&) { return true; });
}

bool e_faixa(std::string_view nome) { return termina_em(nome, ".ogg") || termina_em(nome, ".mp3"); }

std::string rotulo_faixa(std::string_view nome) {
  std::string rotulo(nome);
  remove_todos(rotulo, ".mp3");
  remove_todos(rotulo, ".mp4");
  return rotulo;
}

std::string junta_sons(const std::vector<std::string>& nomes) {
  std::string texto;
  // The mark follows the last name too: "a.ogg" and "b.mp3" give "a.ogg#b.mp3#", and an empty list
  // gives "".
  for (const std::string& nome : nomes) texto += nome + "#";
  return texto;
}

std::vector<std::string> separa_sons(std::string_view texto) {
  std::vector<std::string> nomes;
  std::size_t inicio = 0;
  for (std::size_t at = texto.find('#'); at != std::string_view::npos; at = texto.find('#', inicio)) {
    nomes.emplace_back(texto.substr(inicio, at - inicio));
    inicio = at + 1;
  }
  // Text left after the last "#" still counts as a name, so "a#b" and "a#b#" both give "a" and
  // "b". An empty piece between two marks is kept.
  if (inicio < texto.size()) nomes.emplace_back(texto.substr(inicio));
  return nomes;
}

std::string extensao(std::string_view nome) {
  std::size_t ponto = nome.rfind('.');
  return ponto == std::string_view::npos ? std::string() : std::string(nome.substr(ponto));
}

bool tipo_valido(std::string_view ext) {
  // A contained type is enough, so the leading "." of extensao does no harm. ".wav" passes here
  // but not in e_faixa.
  for (std::string_view tipo : {"ogg", "wav", "mp3"})
    if (ext.find(tipo) != std::string_view::npos) return true;
  return false;
}

std::optional<bool> tem_arquivo_tocavel(const std::string& pasta) {
  std::optional<std::vector<std::string>> arquivos = lista_arquivos(pasta);
  // An unreadable folder is passed on as nullopt, so it is not mistaken for one without audio.
  if (!arquivos) return std::nullopt;
  for (const std::string& nome : *arquivos)
    if (tipo_valido(extensao(nome))) return true;
  return false;
}

std::string imagem_do_livro(int livro) { return "images/Imagens/capa" + std::to_string(livro) + ".png"; }

}  // namespace library
