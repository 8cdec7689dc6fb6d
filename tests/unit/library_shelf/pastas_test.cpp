// The folder reading of the lessons screen and the book names of the bookshelf.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "library/livros.h"
#include "library/pastas.h"

namespace {

namespace fs = std::filesystem;

class PastaTemporaria : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "estante-pastas-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(modelo.data()));
    raiz_ = modelo;
  }
  void TearDown() override { fs::remove_all(raiz_); }
  void arquivo(const std::string& nome) { std::ofstream(raiz_ / nome) << "x"; }
  fs::path raiz_;
};

TEST_F(PastaTemporaria, PastasPrimeiroDepoisVideosMp4) {
  fs::create_directories(raiz_ / "Lição 2");
  fs::create_directories(raiz_ / "Lição 1");
  fs::create_directories(raiz_ / "pasta.mp4");  // a folder, listed with the folders
  for (const char* f : {"b.mp4", "a.mp4", "c.MP4", "d.mp3", "e.mp4.txt"}) arquivo(f);
  auto nomes = library::lista_pasta(raiz_.string());
  ASSERT_TRUE(nomes);
  ASSERT_EQ(nomes->size(), 5u);
  EXPECT_EQ(std::set<std::string>(nomes->begin(), nomes->begin() + 3),
            (std::set<std::string>{"Lição 1", "Lição 2", "pasta.mp4"}));
  EXPECT_EQ(std::set<std::string>(nomes->begin() + 3, nomes->end()), (std::set<std::string>{"a.mp4", "b.mp4"}));
}

TEST_F(PastaTemporaria, PastaAusenteOuArquivoNaoSeLista) {
  arquivo("solto");
  EXPECT_FALSE(library::lista_pasta((raiz_ / "nada").string()));
  EXPECT_FALSE(library::lista_pasta((raiz_ / "solto").string()));
  fs::create_directories(raiz_ / "vazia");
  auto vazia = library::lista_pasta((raiz_ / "vazia").string());
  ASSERT_TRUE(vazia);
  EXPECT_TRUE(vazia->empty());
}

TEST(Caminhos, BarraDuplaMesmaPastaEPastaAcima) {
  EXPECT_EQ(library::sem_barra_dupla("/r/Orlan Audios//modulo3"), "/r/Orlan Audios/modulo3");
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
  for (const Caso& c : {Caso{"Lição 1", false},
                        Caso{"Ação e reação ãã", false},  // 16 letters in 21 bytes: still one line
                        Caso{"Lição 10 - Revisão", true},
                        Caso{"Lição 10 - Revisão+", true},  // disabled, its label still wraps
                        Caso{"Conversação avançada+no aeroporto+", false}}) {  // empty label
    EXPECT_EQ(library::rotulo_longo(library::botao_licao(c.nome).rotulo), c.quebra) << c.nome;
  }
}

TEST(BotaoLicao, VideoPorMp4EmQualquerCaixa) {
  EXPECT_TRUE(library::e_video("Aula 1.mp4"));
  EXPECT_TRUE(library::e_video("AULA.Mp4"));
  EXPECT_TRUE(library::e_video("mp4 extras"));  // a folder so named opens as a video, as labels decide
  EXPECT_FALSE(library::e_video("Unidade 4"));
}

TEST(NomeDoLivro, PeloIdNaListaGuardada) {
  const std::string lista = "5|Outro|x*12|Inglês 12|a|b*12|Repetido*";
  EXPECT_EQ(library::nome_do_livro(lista, 12), "Inglês 12");
  EXPECT_EQ(library::nome_do_livro(lista, 5), "Outro");
  EXPECT_EQ(library::nome_do_livro(lista, 99), "");          // reaches the empty last piece
  EXPECT_EQ(library::nome_do_livro("x|Sem id*12|Doze*", 12), "");  // stops at a non-numeric id
  EXPECT_EQ(library::nome_do_livro("", 1), "");
}

}  // namespace
