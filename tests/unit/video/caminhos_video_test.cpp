// Where one video comes from and where it lands, and which catalogue texts may reach a path.

#include <gtest/gtest.h>

#include "core/video_caminhos.h"

namespace {

using core::video::Selecao;

// The fixed values differ on purpose: "ingles1/" belongs in the address, "Inglês 1" in the local
// path.
Selecao selecao(std::string modulo, std::string pasta, std::string video) {
  return {"1", "ingles1/", "Inglês 1", std::move(modulo), std::move(pasta), std::move(video)};
}

// Each segment is percent-encoded as UTF-8, so "ó" becomes %C3%B3 and "#" becomes %23, while
// slashes inside CaminhoVideo stay separators. An empty folder is left out, but an empty module
// still leaves its slash.
TEST(EnderecoDoVideo, SegmentosCodificadosEBarrasMantidas) {
  const std::string base = "http://v:80/restrita/orlan/pedagogico/conteudo_digital_orlan/mp4_zip/";
  EXPECT_EQ(core::video::endereco(base, selecao("Módulo 1", "Extras", "Aula 1.mp4")),
            base + "ingles1/M%C3%B3dulo%201/Extras/Aula%201.mp4");
  EXPECT_EQ(core::video::endereco(base, selecao("Módulo 1", "", "Aula 1.mp4")), base + "ingles1/M%C3%B3dulo%201/Aula%201.mp4");
  // A module without a title: an empty segment, which the server skips.
  EXPECT_EQ(core::video::endereco(base, selecao("", "", "Boas-vindas.mp4")), base + "ingles1//Boas-vindas.mp4");
  Selecao s = selecao("M", "", "a#b?.mp4");
  s.CaminhoVideo = "dois níveis/livro 1/";
  EXPECT_EQ(core::video::endereco(base, s), base + "dois%20n%C3%ADveis/livro%201/M/a%23b%3F.mp4");
}

// A root ending in "Orlan Audios" becomes its "Orlan Videos" sibling, with or without the final
// slash; another root is kept, and an empty one gives no value. The local path leaves out the
// folder "Extras" and skips an empty module.
TEST(CaminhoDoVideo, RaizDeVideosTituloEModulo) {
  const std::pair<const char*, const char*> raizes[] = {
      {"/sd/Orlan Audios/", "/sd/Orlan Videos/"},
      {"/sd/Orlan Audios", "/sd/Orlan Videos/"},
      {"/dados/Online/", "/dados/Online/"},
  };
  for (auto [conteudo, videos] : raizes) EXPECT_EQ(core::video::raiz_video(conteudo), std::optional<std::string>(videos)) << conteudo;
  EXPECT_FALSE(core::video::raiz_video(""));

  EXPECT_EQ(core::video::caminho_do_video("/r/", selecao("Módulo 1", "Extras", "Aula 1.mp4")), "/r/Inglês 1/Módulo 1/Aula 1.mp4");
  EXPECT_EQ(core::video::caminho_do_video("/r/", selecao("", "", "Boas-vindas.mp4")), "/r/Inglês 1/Boas-vindas.mp4");
}

// Only "." and ".." are refused as whole names, so "..." and "a..b" pass. Empty is accepted
// because module and folder are optional; selecao_segura still demands a video name and an id made
// of digits.
TEST(NomesDoCatalogo, SoOsQueFicamNaPasta) {
  for (const char* bom : {"", "Aula 1.mp4", "Módulo 1", "a..b", "...", ".oculto"}) EXPECT_TRUE(core::video::nome_seguro(bom)) << bom;
  for (const char* ruim : {".", "..", "a/b", "../x", "a\\b"}) EXPECT_FALSE(core::video::nome_seguro(ruim)) << ruim;
  // The explicit length keeps the zero byte; without it the string would end at "a".
  EXPECT_FALSE(core::video::nome_seguro(std::string("a\0b", 3)));

  EXPECT_TRUE(core::video::selecao_segura(selecao("Módulo 1", "", "Aula 1.mp4")));
  EXPECT_FALSE(core::video::selecao_segura(selecao("Módulo 1", "", "")));
  for (const char* id : {"", "1a", "-1", "../1", " 1"}) {
    Selecao s = selecao("M", "", "a.mp4");
    s.IDLivro = id;
    EXPECT_FALSE(core::video::selecao_segura(s)) << id;
  }
}

}  // namespace
