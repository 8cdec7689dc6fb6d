// The bookshelf's list: one cover per book downloaded in the current media type, and the restart
// when a shelf that had books is found empty.

#include <gtest/gtest.h>

#include "apoio.h"
#include "core/ControleLivros.h"
#include "core/Estaticos.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"

namespace {

// Each test gets its own assets folder and world. The folder is declared before the world, so it
// is removed only after the world is gone.
class Estante : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { school_ = std::make_unique<school_fixture::SchoolFixture>(); }
  static void TearDownTestSuite() { school_.reset(); }
  // The notice starts hidden and "Loading" starts visible, so finding either one changed shows
  // that the list did it. mundo() resets the static state here, so a test fills its download list
  // afterwards.
  void SetUp() override {
    assets_.modelo("capaTeste", R"({"object": {"name": "Capa", "rect": {"size": [150, 220]},
      "components": [{"type": "Image"}, {"type": "Button"}]}})");
    assets_.cena("estanteTeste", R"({"objects": [{"name": "Tela", "rect": {"anchor": "stretch"},
      "components": [{"type": "Canvas"}, {"type": "ListaLivrosDow", "botaoPreab": "capaTeste",
        "painel": "painel", "MensagemLivro": "MensagemLivro", "TelaLivros": true}],
      "children": [
        {"name": "painel", "rect": {"anchor": "stretch"}, "components": [{"type": "Layout", "kind": "grid"}]},
        {"name": "MensagemLivro", "active": false, "rect": {"size": [600, 80]},
         "components": [{"type": "Label", "text": "Nenhum livro baixado."}]},
        {"name": "Loading", "rect": {"anchor": "stretch"}}]}]})");
    w_ = apoio::mundo(*school_, assets_.pasta());
  }
  // Names in child order, so comparing the result checks the number and order of the covers as
  // well as the ids.
  std::vector<std::string> capas() const {
    std::vector<std::string> nomes;
    for (auto& c : w_->find("painel")->children()) nomes.push_back(c->name());
    return nomes;
  }

  static inline std::unique_ptr<school_fixture::SchoolFixture> school_;
  apoio::AssetsDeTeste assets_;
  std::unique_ptr<test_support::TestWorld> w_;
};

TEST_F(Estante, UmaCapaPorLivroDoTipoDeMidia) {
  // Books 7 and 4 are audio and book 2 is video. The test leaves the media type as a new launch
  // has it, and the expected 7 and 4 show that this is audio. The list must be filled before the
  // load.
  ControleLivros::StrSave.ListaDownload = {
      {"7", "", "", Estaticos::AUDIO, ""}, {"2", "", "", Estaticos::VIDEO, ""}, {"4", "", "", Estaticos::AUDIO, ""}};
  w_->load("estanteTeste");
  w_->frame();
  EXPECT_EQ(capas(), (std::vector<std::string>{"7", "4"}));
  EXPECT_EQ(w_->find("painel/4")->local_scale().x, 1.066667f);
  EXPECT_FALSE(w_->find("MensagemLivro")->active_self());
  EXPECT_FALSE(w_->find("Loading")->active_self());
  // The shelf records how many covers it listed, here 2. The next test sets this same key to stand
  // for an earlier listing.
  EXPECT_EQ(w_->prefs().integer("ContLivros"), 2);
}

// A restart needs both a storage pass (EscolherSDJa 1) and a last count above zero. Each of the
// other two cases drops one condition and must stay on the shelf with the notice showing.
TEST_F(Estante, EstanteVaziaReiniciaSoQuandoTinhaLivros) {
  const struct {
    int escolher_sd_ja, cont_livros;
    bool reinicia;
  } casos[] = {
      {1, 3, true},   // had three books at its last listing, none now: back to the first screen
      {1, 0, false},  // was already empty: just the notice
      {0, 3, false},  // no storage pass behind it
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.escolher_sd_ja) + " " + std::to_string(c.cont_livros));
    w_.reset();
    w_ = apoio::mundo(*school_, assets_.pasta());
    // The only download is a video, so the audio shelf is empty although the download list is not.
    ControleLivros::StrSave.ListaDownload = {{"2", "", "", Estaticos::VIDEO, ""}};
    w_->prefs().set_integer("EscolherSDJa", c.escolher_sd_ja);
    w_->prefs().set_integer("ContLivros", c.cont_livros);
    w_->load("estanteTeste");
    w_->frame();
    w_->frame();
    EXPECT_EQ(w_->scene(), c.reinicia ? "inicioTeste" : "estanteTeste");
    // A restart zeroes both keys, so the first screen does not find the old count again. Without
    // one they stay as set: the third case keeps its 3 even though no cover was listed.
    EXPECT_EQ(w_->prefs().integer("ContLivros"), c.reinicia ? 0 : c.cont_livros);
    EXPECT_EQ(w_->prefs().integer("EscolherSDJa"), c.reinicia ? 0 : c.escolher_sd_ja);
    if (!c.reinicia) {
      EXPECT_TRUE(w_->find("MensagemLivro")->active_self());
    }
  }
}

}  // namespace
