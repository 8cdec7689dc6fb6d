#pragma once
// The video catalogue file of one book ("data"[0] with "CaminhoRaiz", "Livro" and the modules),
// read as far as the data allows: every list keeps the entries read before the first one that
// lacks a key, and says whether it is whole. Every leaf is taken in its text form (a number
// reads as its digits). A text that is not JSON gives an empty catalogue that is not whole.

#include <string>
#include <string_view>
#include <vector>

namespace video {

struct ConteudoVideo {
  std::string Pasta;
  std::vector<std::string> Videos;
  bool inteiro = true;  // every video had its "Video"
};

struct ModuloVideo {
  std::string Titulo;
  std::vector<ConteudoVideo> Conteudo;
  bool inteiro = true;  // every content had its keys, and so did its videos
  // The single video a module without a title stands for: "Conteudo"[0]."Videos"[0]."Video".
  bool tem_video_unico() const { return !Conteudo.empty() && !Conteudo.front().Videos.empty(); }
  const std::string& video_unico() const { return Conteudo.front().Videos.front(); }
};

struct CatalogoVideo {
  bool cabecalho = false;  // "data"[0] with "CaminhoRaiz" and "Livro"
  std::string CaminhoRaiz;
  std::string Livro;
  std::vector<ModuloVideo> Modulo;
  bool inteiro = false;  // the first level can be built whole
};

CatalogoVideo le_catalogo(std::string_view texto);

}  // namespace video
