// The real screens under real SDL events: a double tap does not carry into the next screen, the
// login is done from the keyboard alone, and Escape closes what is open before leaving a screen.

#include "app/script_driver.h"
#include "core/ControleLivros.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "school/school_fixture.h"
#include "screens/tablet/mesa.h"

namespace mesa {
namespace {

// A quick finger: the second press comes 80 ms after the first, while the screen the first tap
// opened is still settling.
TEST_F(Mesa, ADoubleTapOnContinuarLeavesTheStorageUnchosen) {
  w().load("Inicio");
  ASSERT_TRUE(w().run_until([&] { return ativo("Clicou"); }, 2));
  w().settle_taps();
  platform::Vec2 c = w().find("Clicou")->screen_rect().center();
  envia({botao_do_mouse(SDL_MOUSEBUTTONDOWN, c)});
  envia({botao_do_mouse(SDL_MOUSEBUTTONUP, c)});
  for (int i = 0; i < 3; ++i) w().frame();
  envia({botao_do_mouse(SDL_MOUSEBUTTONDOWN, c)});
  envia({botao_do_mouse(SDL_MOUSEBUTTONUP, c)});
  w().run_seconds(1);
  EXPECT_EQ(w().scene(), "SD");
  EXPECT_TRUE(ativo("CanvasSel"));
  EXPECT_EQ(w().prefs().string("CaminhoEscolhido"), "");
  EXPECT_EQ(w().prefs().string("foiEscolhido"), "");
}

class LoginPeloTeclado : public Mesa {
 protected:
  static void SetUpTestSuite() { escola_ = std::make_unique<school_fixture::SchoolFixture>(); }
  static void TearDownTestSuite() { escola_.reset(); }
  void SetUp() override { abre(escola_.get()); }
  static std::unique_ptr<school_fixture::SchoolFixture> escola_;
};
std::unique_ptr<school_fixture::SchoolFixture> LoginPeloTeclado::escola_;

TEST_F(LoginPeloTeclado, TabGoesToThePasswordTypingThereIsMaskedAndEnterLogsIn) {
  w().load("telaLogin");
  w().settle_taps();
  toque("inputUsuario");
  digita(school_fixture::kProfessor.user);
  tecla(SDLK_TAB);
  ASSERT_NE(platform::InputField::focused_field(), nullptr);
  EXPECT_EQ(platform::InputField::focused_field()->object().name(), "inputSenha");
  digita(school_fixture::kProfessor.password);
  EXPECT_EQ(w().find("inputSenha")->get<platform::InputField>()->text(), school_fixture::kProfessor.password);

  std::string tree = app::ScriptDriver::dump_tree(w().engine());
  EXPECT_NE(tree.find("inputSenha active InputField \"*********\""), std::string::npos) << tree;
  EXPECT_EQ(tree.find(school_fixture::kProfessor.password), std::string::npos);

  tecla(SDLK_RETURN);
  EXPECT_TRUE(w().run_until([&] { return w().prefs().string("usuario") == school_fixture::kProfessor.user; }, 30));
  EXPECT_TRUE(w().run_until([&] { return w().scene() != "telaLogin"; }, 30));
}

// A refused login's message box is the top layer: Enter presses its OK, not the screen's "Entrar".
TEST_F(LoginPeloTeclado, EnterClosesTheMessageOfARefusedLogin) {
  w().load("telaLogin");
  w().settle_taps();
  toque("inputUsuario");
  digita(school_fixture::kProfessor.user);
  tecla(SDLK_TAB);
  digita("errada");
  tecla(SDLK_KP_ENTER);
  ASSERT_TRUE(w().run_until([&] { return ativo("BtnOk"); }, 30));
  ASSERT_TRUE(w().run_until([&] { return ativo("btCreate"); }, 30));
  tecla(SDLK_RETURN);
  w().frame();
  EXPECT_FALSE(ativo("BtnOk"));
  EXPECT_EQ(w().scene(), "telaLogin");
  EXPECT_TRUE(ativo("btCreate"));
  EXPECT_EQ(w().prefs().string("usuario"), "");
}

// Lessons: the first Escape closes the side menu, the second leaves for the bookshelf (the
// screen's "Estante"); the bookshelf is a root, where Escape does nothing.
TEST_F(Mesa, EscapeClosesTheMenuThenLeavesTheLessonsAndDoesNothingOnTheShelf) {
  w().prefs().set_string("CaminhoEscolhido", raiz());
  w().prefs().set_integer("livroClicado", 7);
  w().prefs().set_string("nomeLivro", "Inglês 7");
  pasta("modulo7/Lição 1");
  ControleLivros::StrSave.ListaDownload = {{"7", "", "", 0, ""}};
  capa_em_cache("7");
  w().load("telaLicao");
  w().settle_taps();
  toque("chamaMenu");
  w().run_seconds(1);
  ASSERT_TRUE(ativo("telaPretaG"));

  tecla(SDLK_ESCAPE);
  w().run_seconds(1);
  EXPECT_FALSE(ativo("telaPretaG"));
  EXPECT_EQ(w().scene(), "telaLicao");

  tecla(SDLK_ESCAPE);
  ASSERT_TRUE(w().run_until([&] { return w().scene() == "telaLivros"; }, 3));
  w().run_seconds(1);
  std::int64_t loads = w().engine().scenes().loads_done();
  tecla(SDLK_ESCAPE);
  tecla(SDLK_ESCAPE);
  w().run_seconds(1);
  EXPECT_EQ(w().scene(), "telaLivros");
  EXPECT_EQ(w().engine().scenes().loads_done(), loads);
  EXPECT_FALSE(ativo("telaPretaG"));
}

}  // namespace
}  // namespace mesa
