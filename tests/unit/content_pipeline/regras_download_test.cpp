// The download screen's rules that need no screen: archive names from addresses, the stall
// watchdog, the texts of the progress box and the ticked ids.

#include <gtest/gtest.h>

#include <vector>

#include "content/UriHelper.h"
#include "content/download_pipeline.h"

namespace {

TEST(NomeDoArquivo, UltimoSegmentoDoCaminho) {
  struct Caso {
    const char* endereco;
    const char* nome;
  };
  const Caso casos[] = {
      {"https://h:175/zelvoorlannew/sounds/AudiosPlayer/modulo7.zip", "modulo7.zip"},
      {"https://h:175/zelvoorlannew/sounds/AudiosPlayer/modulo7.zip?v=2#x", "modulo7.zip"},
      {"https://h/a/m%C3%B3dulo.zip", "m%C3%B3dulo.zip"},  // escapes stay as they are
      {"http://h/pasta/", ""},
      {"http://h", ""},
      {"http://h?x=/a.zip", ""},  // a query is never a path
      {"modulo7.zip", ""},        // not an absolute address
  };
  for (const Caso& c : casos) EXPECT_EQ(UriHelper::GetFileName(c.endereco), c.nome) << c.endereco;
}

TEST(VigiaParada, CentoEUmaLeiturasIguaisSeguidasSaoAParada) {
  content::VigiaParada vigia;
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(vigia.leitura(0.25f)) << i;  // the first one refreshes
  EXPECT_FALSE(vigia.leitura(0.25f));  // 100 equal readings after the first
  EXPECT_TRUE(vigia.leitura(0.25f));   // the 101st
  EXPECT_EQ(vigia.contaParado(), 0);   // and the count starts again
}

TEST(VigiaParada, UmaLeituraDiferenteRecomecaAContagem) {
  content::VigiaParada vigia;
  for (int i = 0; i < 100; ++i) vigia.leitura(0.0f);
  EXPECT_FALSE(vigia.leitura(0.5f));  // the transfer moved: kept value refreshed, count reset
  EXPECT_EQ(vigia.proAnt(), 0.5);
  EXPECT_EQ(vigia.contaParado(), 0);
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(vigia.leitura(0.5f)) << i;
  EXPECT_TRUE(vigia.leitura(0.5f));
}

TEST(EnderecoDaLinha, SoHttpESemORetornoDoCarro) {
  const std::pair<const char*, const char*> casos[] = {
      {"http://v/modulov1.zip", "http://v/modulov1.zip"},
      {"https://v/modulov1.zip\r", "https://v/modulov1.zip"},
      {"HTTP://V/m.zip", "HTTP://V/m.zip"},
      {"file:///etc/passwd", ""},
      {"ftp://v/m.zip", ""},
      {"\r", ""},
      {"", ""},
  };
  for (auto [linha, endereco] : casos) EXPECT_EQ(content::endereco_da_linha(linha), endereco) << linha;
}

TEST(PorcentagemF1, UmaCasaDecimal) {
  EXPECT_EQ(content::porcentagem_f1(0), "0.0%");
  EXPECT_EQ(content::porcentagem_f1(12.34f), "12.3%");
  EXPECT_EQ(content::porcentagem_f1(99.96f), "100.0%");
}

TEST(TextoLivres, UmaCasaComVirgulaEmGbOuMb) {
  const struct {
    std::uint64_t bytes;
    const char* texto;
  } casos[] = {{12'345'678'901, "12,3 GB livres"}, {1'000'000'000, "1,0 GB livres"},
               {999'999'999, "1,0 GB livres"}, {850'000'000, "850,0 MB livres"}, {0, "0,0 MB livres"}};
  for (const auto& c : casos) EXPECT_EQ(content::texto_livres(c.bytes), c.texto) << c.bytes;
}

TEST(TextoExtracao, AguardeComOsContadoresDaExtracao) {
  EXPECT_EQ(content::texto_extracao(12, 300, 40'000'000, 300'000'000), "Aguarde... 12/300 arquivos, 40.0/300.0 MB");
}

TEST(IdsParaBaixar, PecasVaziasENaoNumericasFicamDeFora) {
  EXPECT_EQ(content::ids_para_baixar("3,7,"), (std::vector<int>{3, 7}));
  EXPECT_EQ(content::ids_para_baixar("12"), (std::vector<int>{12}));
  EXPECT_EQ(content::ids_para_baixar(",x,100,"), (std::vector<int>{100}));
  EXPECT_TRUE(content::ids_para_baixar("").empty());
}

}  // namespace
