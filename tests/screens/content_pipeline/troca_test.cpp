// A book's swap into the content root, its records with it: whole, or cut short by a kill at any
// point and settled at the next start, never a mix of two versions nor folders and records that
// disagree; a download cut short during its extraction leaves the installed book as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/instalacao.h"
#include "content/versoes.h"
#include "core/ControleLivros.h"
#include "core/Estaticos.h"
#include "core/estado.h"
#include "core/kit.h"
#include "core/texto.h"
#include "platform/scene/jobs.h"
#include "platform/store/preferences.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;
using Arquivos = std::map<std::string, std::string>;  // path below the root -> content

void escreve(const fs::path& raiz, const Arquivos& arquivos) {
  for (const auto& [caminho, texto] : arquivos) {
    fs::create_directories((raiz / caminho).parent_path());
    std::ofstream(raiz / caminho, std::ios::binary) << texto;
  }
}

Arquivos le(const fs::path& raiz) {
  Arquivos arquivos;
  for (const auto& e : fs::recursive_directory_iterator(raiz)) {
    if (!e.is_regular_file()) continue;
    std::ifstream entrada(e.path(), std::ios::binary);
    std::stringstream texto;
    texto << entrada.rdbuf();
    arquivos[fs::relative(e.path(), raiz).string()] = texto.str();
  }
  return arquivos;
}

const Arquivos kVelha = {{"modulo7/Lição 1/Faixa 01.mp3", "versao 2"}, {"modulo7p/Prova 1/Faixa 01.mp3", "prova 2"}};
const Arquivos kNova = {{"modulo7/Lição 1/Faixa 01.mp3", "versao 3"},
                        {"modulo7/Lição 2/Faixa 01.mp3", "versao 3, lição nova"},
                        {"modulo7p/Prova 1/Faixa 01.mp3", "prova 3"}};

// Book 7 goes from version 2 to version 3 and joins the saved list beside book 5.
struct Registros {
  std::string versao;
  int versaoa = 0;
  std::set<std::string> salvos;
  bool operator==(const Registros&) const = default;
};
const Registros kRegistrosVelhos = {"2", 2, {"5"}};
const Registros kRegistrosNovos = {"3", 3, {"5", "7"}};

void PrintTo(const Registros& r, std::ostream* os) { *os << r.versao << " " << r.versaoa << " " << r.salvos.size(); }

class TrocaDeLivro : public ::testing::Test {
 protected:
  void SetUp() override {
    w_.reset();
    reset_static_state();
    w_ = std::make_unique<test_support::TestWorld>();
    raiz_ = w_->root() + "/raiz/";
    provisoria_ = content::pasta_provisoria(raiz_, 7);
    escreve(raiz_, kVelha);
    escreve(provisoria_, kNova);
    std::vector<std::string> versoes(100, "0");
    versoes[7] = "2";
    w_->prefs().set_string("versoesUsuario", content::junta_versoes(versoes));
    w_->prefs().set_integer("VERSAOA7", 2);
    ControleLivros::StrSave.ListaDownload = {{"5", "", "", Estaticos::AUDIO, raiz_}};
    ControleLivros::SaveData();
  }
  core::Tela tela() const { return core::Tela::do_player(); }
  content::Registro registro() const {
    content::Registro r;
    r.livro = 7;
    r.versao = "3";
    r.versaoa = 3;
    r.salvos = {{"7", "", "", Estaticos::AUDIO, raiz_}};
    return r;
  }
  // What the store holds, read back as the next launch does.
  Registros registros() const {
    ControleLivros::LoadSave();
    Registros r{core::divide(w_->prefs().string("versoesUsuario"), ',').at(7), w_->prefs().integer("VERSAOA7"), {}};
    for (const auto& l : ControleLivros::StrSave.ListaDownload) r.salvos.insert(l.ID);
    return r;
  }
  std::set<std::string> provisorias() const {
    std::set<std::string> nomes;
    for (const auto& e : fs::directory_iterator(raiz_))
      if (e.path().filename().string().starts_with(".baixando")) nomes.insert(e.path().filename().string());
    return nomes;
  }
  // The next start.
  void proxima_partida() {
    content::conclui_trocas(tela(), raiz_);
    platform::wait_for_jobs();
  }

  std::unique_ptr<test_support::TestWorld> w_;
  std::string raiz_;
  std::string provisoria_;
};

TEST_F(TrocaDeLivro, UmaTrocaCortadaFicaInteiraNaProximaPartidaComOsRegistros) {
  enum class Depois { Nada, Registros, Tudo };
  const struct {
    const char* quando;
    int passos;  // exchanges made before the kill; -1: killed before the journal (mid-extraction)
    Depois depois;
    const Arquivos& esperado;
    const Registros& registros;
  } casos[] = {
      {"durante a extração", -1, Depois::Nada, kVelha, kRegistrosVelhos},
      {"antes da primeira troca", 0, Depois::Nada, kNova, kRegistrosNovos},
      {"entre as duas trocas", 1, Depois::Nada, kNova, kRegistrosNovos},
      {"depois da última troca", 2, Depois::Nada, kNova, kRegistrosNovos},
      {"depois dos registros, com o diário", 2, Depois::Registros, kNova, kRegistrosNovos},
      {"troca inteira", 2, Depois::Tudo, kNova, kRegistrosNovos},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.quando);
    SetUp();
    content::Troca troca(provisoria_, raiz_, registro());
    if (caso.passos >= 0) {
      ASSERT_TRUE(troca.prepara());
      ASSERT_EQ(troca.passos(), 2u);
      for (int i = 0; i < caso.passos; ++i) ASSERT_TRUE(troca.passo(static_cast<std::size_t>(i)));
      if (caso.depois == Depois::Registros) content::aplica_registro(tela(), registro());
      if (caso.depois == Depois::Tudo) troca.termina(tela());
    }
    proxima_partida();
    EXPECT_EQ(le(raiz_), caso.esperado);
    EXPECT_EQ(registros(), caso.registros);
    EXPECT_EQ(provisorias(), std::set<std::string>{});
  }
}

// A swap that cannot be finished (the new version of its second entry went missing) goes back
// whole, and so does one whose journal was itself cut short, which no exchange follows.
TEST_F(TrocaDeLivro, UmaTrocaQueNaoPodeTerminarVoltaInteiraAVersaoVelha) {
  for (const bool diario_cortado : {false, true}) {
    SCOPED_TRACE(diario_cortado ? "diário cortado" : "entrada nova sumiu");
    SetUp();
    content::Troca troca(provisoria_, raiz_, registro());
    ASSERT_TRUE(troca.prepara());
    if (diario_cortado) {
      fs::resize_file(provisoria_ + ".troca", fs::file_size(provisoria_ + ".troca") / 2);
    } else {
      ASSERT_TRUE(troca.passo(0));
      const bool prova_no_lugar = le(raiz_).at("modulo7p/Prova 1/Faixa 01.mp3") == "prova 3";
      fs::remove_all(provisoria_ + (prova_no_lugar ? "/modulo7" : "/modulo7p"));
    }
    proxima_partida();
    EXPECT_EQ(le(raiz_), kVelha);
    EXPECT_EQ(registros(), kRegistrosVelhos);
    EXPECT_EQ(provisorias(), std::set<std::string>{});
  }
}

// A new download of the book never empties a staging folder whose swap could not be undone: it
// holds the old versions until the next start settles its journal. Without a journal the folder
// is what a download cut short left, and goes.
TEST_F(TrocaDeLivro, UmNovoDownloadNaoApagaAsVersoesVelhasDeUmaTrocaPendente) {
  std::ofstream(provisoria_ + ".troca") << "pendente";
  EXPECT_FALSE(content::limpa_provisoria(provisoria_));
  EXPECT_EQ(le(provisoria_), kNova);
  fs::remove(provisoria_ + ".troca");
  EXPECT_TRUE(content::limpa_provisoria(provisoria_));
  EXPECT_FALSE(fs::exists(provisoria_));
}

}  // namespace
