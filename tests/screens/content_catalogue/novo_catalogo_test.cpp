// The catalogue screen of a fixed cover set ("downloadCapas"): the server's versions decide
// which books can be chosen, and the failures of the version request.

#include <gtest/gtest.h>

#include <filesystem>

#include "apoio.h"
#include "content/newTelaLivro.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"

namespace {

// The design's covers: "capa1" "capa2" "capa3" "b" "capa4" "capa5" "capa6" "b", books 1 2 3 - 4 5 6 -.
class CatalogoDeCapas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { school_ = std::make_unique<school_fixture::SchoolFixture>(); }
  static void TearDownTestSuite() { school_.reset(); }
  void SetUp() override {
    school_->clear_faults();
    assets_.cena_do_projeto("downloadCapas");
    assets_.cena_vazia("telaLivros");
    w_.reset();  // one engine at a time
    w_ = apoio::mundo(*school_, assets_.pasta());
    w_->prefs().set_string("status", "O");
    w_->prefs().set_string("comecoOuDownload", "1");
    w_->prefs().set_string("CaminhoEscolhido", w_->root() + "/conteudo");
  }
  // Device versions: book n at position n, "0" elsewhere.
  void versoes_do_dispositivo(const std::vector<std::pair<int, std::string>>& livros) {
    std::vector<std::string> v(223, "0");
    for (auto& [id, versao] : livros) v[static_cast<std::size_t>(id)] = versao;
    std::string texto;
    for (auto& e : v) texto += (texto.empty() ? "" : ",") + e;
    w_->prefs().set_string("versoesUsuario", texto);
  }
  bool pronto() { return !w_->prefs().string("livrosZelvo").empty() || w_->find("painel")->children().size() > 0; }
  std::vector<bool> interativos() {
    std::vector<bool> v;
    for (auto& c : w_->find("painel")->children()) v.push_back(c->get<platform::Button>()->interactable());
    return v;
  }
  std::string baixar(int id) { return w_->prefs().string("baixar" + std::to_string(id)); }
  std::string status_line() { return w_->find("textoLoading")->get<platform::Label>()->text(); }

  static inline std::unique_ptr<school_fixture::SchoolFixture> school_;
  apoio::AssetsDeTeste assets_;
  std::unique_ptr<test_support::TestWorld> w_;
};

TEST_F(CatalogoDeCapas, VersoesDoServidorLiberamOsLivros) {
  // The server offers book 1 at 3, book 2 at 2, book 3 at 1 and nothing else ("0,3,2,1").
  versoes_do_dispositivo({{1, "3"}, {2, "1"}, {3, "5"}});
  std::filesystem::create_directories(w_->root() + "/conteudo/Orlan Audios/sons/modulo2");
  w_->load("downloadCapas");
  ASSERT_TRUE(w_->run_until([&] { return !baixar(6).empty(); }, 5));

  EXPECT_EQ(w_->prefs().string("versoesZelvo"), "0,3,2,1");
  EXPECT_EQ(baixar(1), "N");  // equal
  EXPECT_EQ(baixar(2), "S");  // the server's is greater
  EXPECT_EQ(baixar(3), "N");  // the device's is newer
  EXPECT_EQ(baixar(4), "S");  // not held: "0" enables whatever the server lists
  EXPECT_EQ(interativos(), (std::vector<bool>{false, true, false, true, true, true}));
  for (auto& c : w_->find("painel")->children()) EXPECT_EQ(c->local_scale().y, 1.066667f);
  EXPECT_EQ(w_->prefs().string("livrosZelvo"), "2-");  // a coordinator's keeps its final "-"
  EXPECT_FALSE(w_->find("Loading")->active_self());
}

TEST_F(CatalogoDeCapas, OutroUsuarioPerdeOUltimoTraco) {
  w_->prefs().set_string("status", "P");
  std::filesystem::create_directories(w_->root() + "/conteudo/Orlan Audios/sons/modulo2");
  std::filesystem::create_directories(w_->root() + "/conteudo/Orlan Audios/sons/modulo5");
  versoes_do_dispositivo({});
  w_->load("downloadCapas");
  ASSERT_TRUE(w_->run_until([&] { return !baixar(6).empty(); }, 5));
  EXPECT_EQ(w_->prefs().string("livrosZelvo"), "2-5");
}

TEST_F(CatalogoDeCapas, VersaoIlegivelParaAListaComOsBotoesJaFeitos) {
  versoes_do_dispositivo({{1, "1"}, {3, "x"}});
  w_->load("downloadCapas");
  ASSERT_TRUE(w_->run_until([&] { return !baixar(2).empty(); }, 5));
  w_->run_seconds(0.5);
  EXPECT_EQ(baixar(1), "S");
  EXPECT_EQ(baixar(3), "");
  EXPECT_EQ(baixar(4), "");
  EXPECT_EQ(w_->find("painel")->children().size(), 3u);  // the third stays, without a state
  EXPECT_FALSE(w_->find("Loading")->active_self());
}

TEST_F(CatalogoDeCapas, FalhasDoPedidoDeVersao) {
  const struct {
    const char* comeco;
    const char* status;
    const char* livros;
    const char* falha;
    const char* cena;
    const char* linha;
  } casos[] = {
      {"1", "O", "1-2", "version:status:500", "downloadCapas", "Error 14: Verifique sua conexão com a internet."},
      {"2", "O", "1-2", "version:status:500", "telaLivros", nullptr},
      {"1", "N", "", nullptr, "downloadCapas", "Nenhum livro cadastrado para esse usuário."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.comeco) + " " + c.status + " " + (c.falha ? c.falha : "-"));
    SetUp();
    if (c.falha) school_->set_fault(c.falha);
    w_->prefs().set_string("comecoOuDownload", c.comeco);
    w_->prefs().set_string("status", c.status);
    w_->prefs().set_string("livros", c.livros);
    versoes_do_dispositivo({});
    w_->load("downloadCapas");
    if (c.linha) {
      EXPECT_TRUE(w_->run_until([&] { return status_line() == c.linha; }, 5));
      EXPECT_EQ(w_->scene(), c.cena);
      // The line draws above the busy overlay, which a student without books still sees.
      platform::Object* overlay = w_->find("Loading");
      ASSERT_EQ(w_->find("textoLoading")->parent(), overlay->parent());
      EXPECT_GT(w_->find("textoLoading")->sibling_index(), overlay->sibling_index());
    } else {
      EXPECT_TRUE(w_->run_until([&] { return w_->scene() == c.cena; }, 5));
    }
    EXPECT_TRUE(w_->find("painel") == nullptr || w_->find("painel")->children().empty());
    EXPECT_EQ(baixar(1), "");
  }
}

}  // namespace
