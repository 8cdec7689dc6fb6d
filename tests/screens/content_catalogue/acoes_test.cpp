// The buttons of the download and catalogue screens: where each one leads and what it writes,
// through the screen designs' own bindings.

#include <gtest/gtest.h>

#include "apoio.h"
#include "core/Estaticos.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"

namespace {

// The school server is started once and shared by the suite, while each call of abre() builds its
// own assets folder and world, so a test may open several screens in turn.
class Acoes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { school_ = std::make_unique<school_fixture::SchoolFixture>(); }
  static void TearDownTestSuite() { school_.reset(); }
  // Opens `cena` on a device that already has a storage choice, online mode and two listed books.
  // Media type and preferences are set before the load so the screen starts with them, and it
  // counts as open once "Loading" is hidden.
  void abre(const std::string& cena, int midia = Estaticos::AUDIO) {
    school_->clear_faults();
    assets_ = std::make_unique<apoio::AssetsDeTeste>();
    assets_->cena_do_projeto(cena);
    // Destinations are bare screens, so arriving there runs none of their real design. The screen
    // under test is skipped because cena_vazia() writes the same file and would replace the design
    // just copied.
    for (const char* destino : {"telaLivros", "telaLivrosVideo", "telaLogin", "download", "telaSenhaLogin2"})
      if (cena != destino) assets_->cena_vazia(destino);
    // The old world must go before mundo() resets the static state. Assignment alone would destroy
    // it only after the new one was built.
    w_.reset();
    w_ = apoio::mundo(*school_, assets_->pasta());
    Estaticos::SetTIPOdeMIDIA(midia);
    w_->prefs().set_string("status", "O");
    w_->prefs().set_string("comecoOuDownload", "1");
    w_->prefs().set_string("CaminhoEscolhido", w_->root() + "/conteudo/");
    w_->prefs().set_integer("ModoOnLine", 1);
    w_->prefs().set_integer("EscolherSDJa", 1);
    w_->prefs().set_string("LivrosDisponiveis", apoio::registro(1, "Inglês 1", 3) + apoio::registro(2, "Inglês 2", 2));
    w_->load(cena);
    ASSERT_TRUE(w_->run_until([&] { return !w_->find("Loading")->active_self(); }, 5));
  }
  // abre() gave three of these keys a path or 1, so the empty and zero values prove a reset.
  // "foiEscolhido" was never set, so the screen itself must have written the text "false".
  void storage_escolha_desfeita() {
    EXPECT_EQ(w_->prefs().string("CaminhoEscolhido"), "");
    EXPECT_EQ(w_->prefs().string("foiEscolhido"), "false");
    EXPECT_EQ(w_->prefs().integer("EscolherSDJa"), 0);
    EXPECT_EQ(w_->prefs().integer("ModoOnLine"), 0);
  }

  static inline std::unique_ptr<school_fixture::SchoolFixture> school_;
  std::unique_ptr<apoio::AssetsDeTeste> assets_;
  std::unique_ptr<test_support::TestWorld> w_;
};

TEST_F(Acoes, BotoesDasTelas) {
  const struct {
    const char* cena;
    int midia;
    const char* botao;
    const char* destino;
  } casos[] = {
      {"downloadCapas", Estaticos::AUDIO, "chamaTelaLivro2", "telaLivros"},
      {"downloadCapas", Estaticos::VIDEO, "chamaTelaLivro2", "telaLivrosVideo"},
      {"downloadCapas", Estaticos::AUDIO, "recarrega", "download"},
      {"downloadCapas", Estaticos::AUDIO, "chamaSenha", "telaLogin"},
      {"download", Estaticos::AUDIO, "chamaSenha", "telaLogin"},
      {"download", Estaticos::AUDIO, "recarrega", "download"},
      {"download", Estaticos::AUDIO, "chamaTelaLivro2", "telaLivros"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.cena) + " " + c.botao);
    abre(c.cena, c.midia);
    // Counting loads is what proves a reload: "recarrega" on "download" leads to "download" again,
    // and the scene's name would match even if nothing had happened.
    long cargas = w_->engine().scenes().loads_done();
    ASSERT_TRUE(w_->tap(c.botao));
    ASSERT_TRUE(w_->run_until([&] { return w_->engine().scenes().loads_done() > cargas; }, 2));
    EXPECT_EQ(w_->scene(), c.destino);
    if (std::string(c.botao) == "chamaSenha") {
      EXPECT_EQ(w_->prefs().string("ativaVolta"), "1");
    }
  }
}

// The list's widgets are named by book id, and the chosen ids are stored with a comma after each
// one, the last included: "1,2,".
TEST_F(Acoes, LivrosMarcadosVaoParaAConfirmacao) {
  abre("download");
  ASSERT_TRUE(w_->tap("painel/1"));
  ASSERT_TRUE(w_->tap("painel/2"));
  EXPECT_TRUE(w_->find("painel/1/Sel")->active_self());
  w_->run_seconds(1.2);  // the main button looks at the ticks every second
  auto* principal = w_->find("clickDownload")->get<platform::Button>();
  EXPECT_TRUE(principal->interactable());
  EXPECT_EQ(principal->label_text(), "Baixar Selecionados");
  ASSERT_TRUE(w_->tap("clickDownload"));
  ASSERT_TRUE(w_->run_until([&] { return w_->scene() == "telaSenhaLogin2"; }, 2));
  EXPECT_EQ(w_->prefs().string("IdDownload"), "1,2,");
}

// From the catalogue a single tap undoes the storage choice, with no password asked.
TEST_F(Acoes, TrocaDeArmazenamentoDoCatalogo) {
  abre("downloadCapas");
  ASSERT_TRUE(w_->tap("TrocaArmz"));
  ASSERT_TRUE(w_->run_until([&] { return w_->scene() == "inicioTeste"; }, 2));
  storage_escolha_desfeita();
}

// The same reset as in the catalogue, but here it comes only after the coordinator's user and
// password are entered and confirmed.
TEST_F(Acoes, TrocaDeArmazenamentoPedeUmCoordenador) {
  abre("download");
  ASSERT_TRUE(w_->tap("TrocaArmazenamento"));
  w_->frame();
  ASSERT_TRUE(w_->find("CanvasSenha")->active_in_hierarchy());
  EXPECT_EQ(w_->find("Usuario")->get<platform::InputField>()->text(), "");  // not pre-filled here
  w_->find("Usuario")->get<platform::InputField>()->set_text(school_fixture::kCoordenador.user);
  w_->find("Senha")->get<platform::InputField>()->set_text(school_fixture::kCoordenador.password);
  ASSERT_TRUE(w_->tap("BTOK"));
  ASSERT_TRUE(w_->run_until([&] { return w_->scene() == "inicioTeste"; }, 5));
  storage_escolha_desfeita();
}

}  // namespace
