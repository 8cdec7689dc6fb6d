// The folder reading of the lessons screen and the book names of the bookshelf.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "library/livros.h"
#include "library/ordem_natural.h"
#include "library/pastas.h"
#include "support/folder/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Members are initialised in the order they are declared, so pasta_ must stay above raiz_, whose
// initialiser calls pasta_.path().
class PastaTemporaria : public ::testing::Test {
 protected:
  // The stream is a temporary, closed at the end of the statement, so the file is on disk before a
  // test lists the folder.
  void arquivo(const std::string& nome) { std::ofstream(raiz_ / nome) << "x"; }
  test_support::TempFolder pasta_;
  const fs::path raiz_ = pasta_.path();
};

TEST_F(PastaTemporaria, PastasPrimeiroDepoisVideosMp4) {
  fs::create_directories(raiz_ / "Lição 2");
  fs::create_directories(raiz_ / "Lição 1");
  fs::create_directories(raiz_ / "pasta.mp4");  // a folder, listed with the folders
  // Of these five files two come back: c.MP4 shows that the ending is matched by case here, and
  // e.mp4.txt that it must be the last one.
  for (const char* f : {"b.mp4", "a.mp4", "c.MP4", "d.mp3", "e.mp4.txt"}) arquivo(f);
  auto nomes = library::lista_pasta(raiz_.string());
  ASSERT_TRUE(nomes);
  EXPECT_EQ(*nomes, (std::vector<std::string>{"Lição 1", "Lição 2", "pasta.mp4", "a.mp4", "b.mp4"}));
}

// A course runs in the order of its numbers, whatever order the file system lists its folders in.
TEST(OrdemNatural, NumerosComoNumerosLetrasSemCaixaNemAcento) {
  // Digits compare by value, so 9 comes before 10 and 99 before 100. Names that differ only by
  // accents or leading zeros still have a fixed order: "Lição 01" before "Lição 1", "Licao 2"
  // before "Lição 2".
  const std::vector<std::string> esperada = {
      "Ábaco",     "abaco 2",  "Árvore",    "Exército",  "Extra",    "Extra+",    "Lição",
      "Lição 01",  "Lição 1",  "Licao 2",   "Lição 2",   "Lição 2a", "Lição 9",   "Lição 10",
      "lição 11",  "Lição 99", "Lição 100", "Lição 101", "Lição 250", "Ônibus",   "Prova 3",
      "Prova 20",  "Unidade 1 - Lição 2", "Unidade 1 - Lição 10", "Unidade 2 - Lição 1",
  };
  // The input is the reversed list with two entries swapped, so neither sorted input nor a mere
  // reversal could pass.
  std::vector<std::string> nomes(esperada.rbegin(), esperada.rend());
  std::swap(nomes[3], nomes[17]);
  library::ordena_natural(nomes);
  EXPECT_EQ(nomes, esperada);
  // Each pair is tried both ways and each name against itself, where the answer must be false: a
  // sort needs a strict order.
  for (std::size_t i = 0; i < esperada.size(); ++i)
    for (std::size_t j = 0; j < esperada.size(); ++j)
      EXPECT_EQ(library::antes_na_ordem_natural(esperada[i], esperada[j]), i < j) << esperada[i] << " / " << esperada[j];
}

TEST_F(PastaTemporaria, PastaAusenteOuArquivoNaoSeLista) {
  arquivo("solto");
  // No value means the folder could not be listed; an empty folder gives a value that holds no
  // names.
  EXPECT_FALSE(library::lista_pasta((raiz_ / "nada").string()));
  EXPECT_FALSE(library::lista_pasta((raiz_ / "solto").string()));
  fs::create_directories(raiz_ / "vazia");
  auto vazia = library::lista_pasta((raiz_ / "vazia").string());
  ASSERT_TRUE(vazia);
  EXPECT_TRUE(vazia->empty());
}

TEST(Caminhos, BarraDuplaMesmaPastaEPastaAcima) {
  EXPECT_EQ(library::sem_barra_dupla("/r/Orlan Audios//modulo3"), "/r/Orlan Audios/modulo3");
  // Three slashes are one pair and one left over, which makes two; four are two pairs, which also
  // makes two.
  EXPECT_EQ(library::sem_barra_dupla("a///b////c"), "a//b//c");  // one pass, as a plain replace
  EXPECT_TRUE(library::mesma_pasta("/r//modulo3", "/r/modulo3/"));
  EXPECT_FALSE(library::mesma_pasta("/r//modulo3/Unidade", "/r/modulo3"));
  EXPECT_EQ(library::pasta_acima("/r//modulov3/Unidade 1"), "/r/modulov3");
}

TEST(BotaoLicao, ConvencaoDoMais) {
  struct Caso {
    const char* nome;
    const char* rotulo;
    bool habilitado;
  };
  // A single plus at either end disables the button and is cut from its label; with two or more
  // the label is empty as well.
  for (const Caso& c : {Caso{"Unidade 1", "Unidade 1", true}, Caso{"Revisão+", "Revisão", false},
                        Caso{"+Extra", "Extra", false}, Caso{"A+B+C", "", false}, Caso{"++", "", false}}) {
    library::BotaoLicao b = library::botao_licao(c.nome);
    EXPECT_EQ(b.rotulo, c.rotulo) << c.nome;
    EXPECT_EQ(b.habilitado, c.habilitado) << c.nome;
  }
}

TEST(BotaoLicao, SoRotulosLongosQuebramALinha) {
  struct Caso {
    const char* nome;
    bool quebra;
  };
  // The limit lies between the 16 letters that stay on one line and the 18 of "Lição 10 -
  // Revisão".
  for (const Caso& c : {Caso{"Lição 1", false},
                        Caso{"Ação e reação ãã", false},  // 16 letters in 21 bytes: still one line
                        Caso{"Lição 10 - Revisão", true},
                        Caso{"Lição 10 - Revisão+", true},  // disabled, its label still wraps
                        Caso{"Conversação avançada+no aeroporto+", false}}) {  // empty label
    EXPECT_EQ(library::rotulo_longo(library::botao_licao(c.nome).rotulo), c.quebra) << c.nome;
  }
}

TEST(BotaoLicao, VideoPorMp4EmQualquerCaixa) {
  // This test is looser than the listing of a folder: mp4 may stand anywhere in the name and in
  // any case.
  EXPECT_TRUE(library::e_video("Aula 1.mp4"));
  EXPECT_TRUE(library::e_video("AULA.Mp4"));
  EXPECT_TRUE(library::e_video("mp4 extras"));  // a folder so named opens as a video, as labels decide
  EXPECT_FALSE(library::e_video("Unidade 4"));
}

TEST(NomeDoLivro, PeloIdNaListaGuardada) {
  // Records end in * and their fields are split by |, the id first and the name second. Id 12
  // occurs twice and the first record wins.
  const std::string lista = "5|Outro|x*12|Inglês 12|a|b*12|Repetido*";
  EXPECT_EQ(library::nome_do_livro(lista, 12), "Inglês 12");
  EXPECT_EQ(library::nome_do_livro(lista, 5), "Outro");
  EXPECT_EQ(library::nome_do_livro(lista, 99), "");          // reaches the empty last piece
  EXPECT_EQ(library::nome_do_livro("x|Sem id*12|Doze*", 12), "");  // stops at a non-numeric id
  EXPECT_EQ(library::nome_do_livro("", 1), "");
}

}  // namespace
