/*
 * Reads content folders from disk and derives paths, labels and button states from their names. A
 * listing collapses doubled slashes, sorts folders and videos apart and joins them. The path
 * comparison and the step to the parent share one normal form, while the label functions look at
 * the text alone.
 */
#include "library/pastas.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "library/ordem_natural.h"

namespace fs = std::filesystem;

namespace library {

namespace {

bool termina_em(std::string_view texto, std::string_view fim) {
  return texto.size() >= fim.size() && texto.substr(texto.size() - fim.size()) == fim;
}

// A trailing slash leaves an empty last part, and the parent of "R/modulo1/" would then be
// "R/modulo1" itself. Dropping that part first makes pasta_acima give "R". A root path stays as it
// is.
fs::path normal(std::string_view caminho) {
  fs::path p = fs::path(caminho).lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

}  // namespace

std::optional<std::vector<std::string>> lista_pasta(const std::string& caminho) {
  std::error_code erro;
  fs::directory_iterator it(sem_barra_dupla(caminho), erro);
  if (erro) return std::nullopt;
  std::vector<std::string> pastas, videos;
  for (const fs::directory_entry& entrada : it) {
    std::string nome = entrada.path().filename().string();
    // The error-code overloads return false on failure, so an entry whose type cannot be read
    // joins neither list. A folder named "x.mp4" counts as a folder, since that test comes first.
    if (entrada.is_directory(erro)) pastas.push_back(std::move(nome));
    else if (termina_em(nome, ".mp4") && entrada.is_regular_file(erro)) videos.push_back(std::move(nome));
  }
  ordena_natural(pastas);
  ordena_natural(videos);
  pastas.insert(pastas.end(), videos.begin(), videos.end());
  return pastas;
}

std::string sem_barra_dupla(std::string_view caminho) {
  std::string r;
  r.reserve(caminho.size());
  for (std::size_t i = 0; i < caminho.size(); ++i) {
    r += caminho[i];
    // Skips the second slash of a pair and does not look back, so "a///b" becomes "a//b".
    if (caminho[i] == '/' && i + 1 < caminho.size() && caminho[i + 1] == '/') ++i;
  }
  return r;
}

bool mesma_pasta(std::string_view a, std::string_view b) {
  std::error_code erro;
  // A relative text is resolved against the working directory, so it can equal a full path.
  // Symbolic links are not followed.
  fs::path pa = fs::absolute(normal(a), erro), pb = fs::absolute(normal(b), erro);
  return pa.lexically_normal() == pb.lexically_normal();
}

std::string pasta_acima(std::string_view caminho) { return normal(caminho).parent_path().string(); }

BotaoLicao botao_licao(std::string_view nome) {
  BotaoLicao b;
  auto mais = std::count(nome.begin(), nome.end(), '+');
  for (char c : nome)
    if (c != '+') b.rotulo += c;
  // "A+B" ends as "AB", disabled; "A++B" ends as an empty label, disabled.
  if (mais >= 2) b.rotulo.clear();
  b.habilitado = mais == 0;
  return b;
}

bool rotulo_longo(std::string_view rotulo) {
  // Counts the bytes that are not UTF-8 continuation bytes: "Lição" has 7 bytes but 5 letters.
  auto letras = std::count_if(rotulo.begin(), rotulo.end(),
                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return static_cast<std::size_t>(letras) > kLetrasNumaLinha;
}

bool e_video(std::string_view licao) {
  std::string maiusculas(licao);
  // toupper is undefined for negative values, which the bytes of accented letters can be as plain
  // char, hence the cast to unsigned char.
  for (char& c : maiusculas) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return maiusculas.find("MP4") != std::string::npos;
}

}  // namespace library
