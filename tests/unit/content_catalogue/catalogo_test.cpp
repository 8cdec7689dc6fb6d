// The list rules of the download and catalogue screens that do not need a screen: the video
// filter, online mode's folder clean-up and the released cover positions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/catalogo.h"
#include "support/folder/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(Catalogo, FiltroDoModoVideo) {
  // Line n - 1 belongs to book n. The first list is a file with its final line feed (an empty
  // element after the split); the second the same file without it.
  const std::vector<std::string> com_final{"http://v/modulov1.zip", "abcd", "abcde", "", "http://v/modulov5.zip", ""};
  const std::vector<std::string> sem_final(com_final.begin(), com_final.end() - 1);
  const struct {
    int id;
    bool listado;
  } casos[] = {
      {0, false},  // no line before the first
      {1, true},   {2, false},  // 4 characters are not enough
      {3, true},   // 5 are
      {4, false},  // empty line
      {5, true},   // the last line, with or without the line feed after it
      {6, false},  // the empty element after the final line feed, or no line at all
      {7, false},
  };
  for (const auto* lista : {&com_final, &sem_final}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::to_string(c.id) + (lista == &sem_final ? " without final line feed" : ""));
      EXPECT_EQ(content::tem_video(*lista, c.id), c.listado);
    }
  }
  EXPECT_FALSE(content::tem_video({}, 1));  // no video list received yet: nothing is listed
}

class PastaTemporaria : public ::testing::Test {
 protected:
  std::string raiz() const { return raiz_.string() + "/"; }
  void cria(const std::string& pasta) {
    fs::create_directories(raiz_ / pasta / "Lição 1");
    std::ofstream(raiz_ / pasta / "Lição 1" / "Faixa 01.ogg") << "x";
  }
  bool existe(const std::string& pasta) const { return fs::exists(raiz_ / pasta); }

  test_support::TempFolder pasta_;
  fs::path raiz_ = pasta_.path();
};

TEST_F(PastaTemporaria, ModoOnlineApagaAsPastasPelaPosicaoNaLista) {
  for (int n : {0, 7, 29, 30}) cria("modulo" + std::to_string(n));
  cria("modulo7p");
  cria("modulo12p");  // its main folder is missing: left alone
  cria("modulov7");   // another prefix
  content::limpa_pastas_online(raiz(), "/modulo", 30);
  EXPECT_FALSE(existe("modulo0"));
  EXPECT_FALSE(existe("modulo7"));
  EXPECT_FALSE(existe("modulo7p"));
  EXPECT_FALSE(existe("modulo29"));
  EXPECT_TRUE(existe("modulo30"));
  EXPECT_TRUE(existe("modulo12p"));
  EXPECT_TRUE(existe("modulov7"));
}

TEST_F(PastaTemporaria, LivrosNaPastaDeSons) {
  for (int n : {2, 11, 100, 101}) fs::create_directories(raiz_ / "Orlan Audios" / "sons" / ("modulo" + std::to_string(n)));
  EXPECT_EQ(content::livros_na_pasta(raiz_.string()), "2-11-100-");
  EXPECT_EQ(content::livros_na_pasta(raiz() + "vazia"), "");
}

TEST(Catalogo, PosicoesLiberadas) {
  const std::vector<std::string> capas{"capa1", "capa2", "b", "capa12"};
  using L = std::vector<std::string>;
  // Everyone but students: every cover that is not an empty place, by position.
  EXPECT_EQ(content::posicoes_liberadas("O", capas, {"3", "1"}), (L{"0", "1", "", "3"}));
  EXPECT_EQ(content::posicoes_liberadas("P", capas, {""}), (L{"0", "1", "", "3"}));
  // Students: the cover at each position their books name, without "capa".
  EXPECT_EQ(content::posicoes_liberadas("N", capas, {"3", "0", "2"}), (L{"12", "1", ""}));
  EXPECT_EQ(content::posicoes_liberadas("N", capas, {"4"}), std::nullopt);
  EXPECT_EQ(content::posicoes_liberadas("N", capas, {""}), std::nullopt);
}

}  // namespace
