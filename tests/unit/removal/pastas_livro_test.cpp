// A removal's work on the disk and in the version list: which folders go, which stay, and how a
// version list is reset (and extended when it is too short).

#include "removal/pastas_livro.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/Estaticos.h"
#include "support/folder/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct CasoId {
  const char* texto;
  std::optional<int> id;
};

class IdDecimal : public ::testing::TestWithParam<CasoId> {};

TEST_P(IdDecimal, SoAlgarismos) { EXPECT_EQ(remocao::id_decimal(GetParam().texto), GetParam().id); }

INSTANTIATE_TEST_SUITE_P(Tabela, IdDecimal,
                         ::testing::Values(CasoId{"12", 12}, CasoId{"0", 0}, CasoId{"007", 7}, CasoId{"", std::nullopt},
                                           CasoId{"-1", std::nullopt}, CasoId{"+3", std::nullopt},
                                           CasoId{" 3", std::nullopt}, CasoId{"3a", std::nullopt},
                                           CasoId{"../3", std::nullopt}, CasoId{"1234567890", std::nullopt}));

struct CasoVersao {
  const char* lista;
  int indice;
  const char* depois;
};

class ZeraVersao : public ::testing::TestWithParam<CasoVersao> {};

TEST_P(ZeraVersao, SoOElementoDoLivroViraZero) {
  EXPECT_EQ(remocao::zera_versao(GetParam().lista, GetParam().indice), GetParam().depois);
}

INSTANTIATE_TEST_SUITE_P(Tabela, ZeraVersao,
                         ::testing::Values(CasoVersao{"1,2,3,4", 3, "1,2,3,0"}, CasoVersao{"1,2,3,4", 0, "0,2,3,4"},
                                           CasoVersao{"1,2", 4, "1,2,0,0,0"}, CasoVersao{"", 2, "0,0,0"},
                                           CasoVersao{"7", 0, "0"}, CasoVersao{"1,2", 999999999, "1,2"},
                                           CasoVersao{"1,2", 100001, "1,2"}));

class ApagaPastas : public ::testing::Test {
 protected:
  void SetUp() override {
    raiz_ = base_.file("raiz") + "/";
    for (const char* p : {"modulo3/Lição 1", "modulo3p/Prova 1", "modulov3", "modulo30", "modulo3x", "fora"}) {
      fs::create_directories(raiz_ + p);
      std::ofstream(raiz_ + p + "/faixa.ogg") << "x";
    }
  }
  std::vector<std::string> restam() {
    std::vector<std::string> nomes;
    for (auto& e : fs::directory_iterator(raiz_)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }
  test_support::TempFolder base_;
  std::string raiz_;
};

TEST_F(ApagaPastas, AudioApagaSoModuloEProvas) {
  EXPECT_EQ(remocao::apaga_pastas(raiz_, Estaticos::AUDIO, 3), remocao::Pastas::Apagadas);
  EXPECT_EQ(restam(), (std::vector<std::string>{"fora", "modulo30", "modulo3x", "modulov3"}));
}

TEST_F(ApagaPastas, VideoApagaSoModulov) {
  std::string sem_barra = raiz_.substr(0, raiz_.size() - 1);
  EXPECT_EQ(remocao::apaga_pastas(sem_barra, Estaticos::VIDEO, 3), remocao::Pastas::Apagadas);
  EXPECT_EQ(restam(), (std::vector<std::string>{"fora", "modulo3", "modulo30", "modulo3p", "modulo3x"}));
}

TEST_F(ApagaPastas, SemPastaOuSemRaizNadaMuda) {
  EXPECT_EQ(remocao::apaga_pastas(raiz_, Estaticos::AUDIO, 4), remocao::Pastas::Ausentes);
  EXPECT_EQ(remocao::apaga_pastas("", Estaticos::AUDIO, 3), remocao::Pastas::Ausentes);
  EXPECT_EQ(restam().size(), 6u);
}

TEST_F(ApagaPastas, UmLinkSaiSemLevarOQueApontava) {
  fs::remove_all(raiz_ + "modulo3");
  fs::create_directory_symlink(raiz_ + "fora", raiz_ + "modulo3");
  EXPECT_EQ(remocao::apaga_pastas(raiz_, Estaticos::AUDIO, 3), remocao::Pastas::Apagadas);
  EXPECT_FALSE(fs::exists(fs::symlink_status(raiz_ + "modulo3")));
  EXPECT_TRUE(fs::exists(raiz_ + "fora/faixa.ogg"));
}

}  // namespace
