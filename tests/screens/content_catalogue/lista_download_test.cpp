// The download screen's book list: one button per record of the server's list, what makes a
// button unavailable, video mode's filter and online mode's clean-up.

#include <gtest/gtest.h>

#include <filesystem>

#include "apoio.h"
#include "content/ListaLivrosDow.h"
#include "content/SimpleZipDownloader.h"
#include "content/botoes.h"
#include "core/ControleLivros.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "platform/host/files.h"
#include "platform/io/picture_codec.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/label.h"

namespace {

using apoio::registro;

// Each test stores its book list and static settings first, then loads "download", since the
// screen builds its rows from them. The school server is shared by the suite, while the world, its
// preferences and its scenes are made anew for each test.
class TelaDownload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { school_ = std::make_unique<school_fixture::SchoolFixture>(); }
  static void TearDownTestSuite() { school_.reset(); }
  // Faults are cleared first because the shared school would otherwise carry one from an earlier
  // test. "telaLivros" and "telaLivrosVideo" are empty scenes, so a change of scene can be
  // observed without running those screens.
  void SetUp() override {
    school_->clear_faults();
    assets_.cena_do_projeto("download");
    assets_.cena_vazia("telaLivros");
    assets_.cena_vazia("telaLivrosVideo");
    w_.reset();  // one engine at a time
    w_ = apoio::mundo(*school_, assets_.pasta());
    w_->prefs().set_string("comecoOuDownload", "1");
    w_->prefs().set_string("status", "O");
    w_->prefs().set_string("CaminhoEscolhido", w_->root() + "/conteudo/");
  }
  void lista(const std::string& livros) { w_->prefs().set_string("LivrosDisponiveis", livros); }
  // Names of the rows in panel order. A row marked for destruction is still among the panel's
  // children, so it is skipped; otherwise a removed book would still count as listed.
  std::vector<std::string> linhas() const {
    std::vector<std::string> nomes;
    for (auto& c : w_->find("painel")->children())
      if (!c->destroying()) nomes.push_back(c->name());
    return nomes;
  }
  // The row must exist: the result of child() is used at once, with no null check.
  bool interativo(const std::string& nome) const {
    return w_->find("painel")->child(nome)->get<platform::Button>()->interactable();
  }

  static inline std::unique_ptr<school_fixture::SchoolFixture> school_;
  // Declared before the world, so it is destroyed after it: the scene folder outlasts the engine
  // that was given its path.
  apoio::AssetsDeTeste assets_;
  std::unique_ptr<test_support::TestWorld> w_;
};

TEST_F(TelaDownload, UmBotaoPorRegistroDaLista) {
  // Records end in "*" and their fields are split by "|". The "x" record has nine fields, enough
  // to become a row although its id is not a number.
  lista(registro(1, "Inglês 1", 3) + "9|Curto*" + registro(2, "Inglês 2", 2) + registro(3, "Espanhol 1", 1) +
        "x|Sem número|a|b|c|d|e|f|1*");
  // Book 2 is recorded as audio and book 3 as video, to show that a record blocks a button just
  // for its own media type.
  ControleLivros::StrSave.ListaDownload = {{"2", "", "", Estaticos::AUDIO, ""}, {"3", "", "", Estaticos::VIDEO, ""}};
  w_->load("download");
  w_->frame();

  EXPECT_EQ(linhas(), (std::vector<std::string>{"1", "2", "3", "x"}));  // "9|Curto" has 2 fields
  platform::Object* livro = w_->find("painel")->child("1");
  EXPECT_EQ(livro->local_scale().x, 1.066667f);
  EXPECT_EQ(livro->local_scale().z, 1.066667f);
  EXPECT_EQ(livro->child("Nome")->get<platform::Label>()->text(), "Inglês 1");
  EXPECT_EQ(livro->get<SimpleZipDownloader>()->id, 1);
  EXPECT_EQ(w_->find("painel")->child("x")->get<SimpleZipDownloader>()->id, 0);  // no number, no id
  // Downloaded in this media type: shown, not choosable; downloaded only as video: choosable.
  EXPECT_TRUE(interativo("1"));
  EXPECT_FALSE(interativo("2"));
  EXPECT_TRUE(interativo("3"));
  EXPECT_FALSE(w_->find("Loading")->active_self());
  EXPECT_FALSE(ControlePlayer::Video);

  // The catalogue controller beside the list fetches the server's versions.
  ASSERT_TRUE(w_->run_until([&] { return !w_->prefs().string("versoesZelvo").empty(); }, 5));
  // Position n holds the version of book n, so book 1 is at 3, book 2 at 2 and book 3 at 1;
  // position 0 belongs to no book.
  EXPECT_EQ(w_->prefs().string("versoesZelvo"), "0,3,2,1");
  EXPECT_EQ(w_->scene(), "download");
}

// A book's name hangs below its cover: scrolled to the end, the last row's name still shows.
TEST_F(TelaDownload, NoFimDaListaONomeDaUltimaLinhaAparece) {
  std::string livros;
  for (int i = 1; i <= 6; ++i) livros += registro(i, "Livro " + std::to_string(i), 1);
  lista(livros);
  w_->load("download");
  for (int i = 0; i < 3; ++i) w_->frame();
  w_->find("Lista")->get<platform::ScrollArea>()->set_position(1);
  for (int i = 0; i < 2; ++i) w_->frame();

  platform::Rect area = w_->find("Lista")->screen_rect();
  platform::Object* nome = w_->find("painel")->child("6")->child("Nome");
  // One and a half times the font size stands for the height of one line of text: at size 20, the
  // 30 units below the label's top must lie inside the scroll area.
  const float linha = 1.5f * static_cast<float>(nome->get<platform::Label>()->style().size);
  EXPECT_LE(nome->screen_rect().y + linha, area.y + area.h);
}

TEST_F(TelaDownload, ModoVideoListaSoLivrosComVideoENunca59) {
  // Book n is looked up at position n - 1 of the video list. Book 59 has an address at position 58
  // and is still left out; book 62 would need position 61, one past the end of 61 entries.
  lista(registro(1, "Inglês 1", 3) + registro(2, "Inglês 2", 2) + registro(59, "Especial", 1) +
        registro(60, "Avançado", 1) + registro(61, "Última linha", 1) + registro(62, "Além da lista", 1));
  std::vector<std::string> videos(61, "");
  videos[0] = "http://video/modulov1.zip";
  videos[1] = "abcd";  // 4 characters: no video
  videos[58] = "http://video/modulov59.zip";
  videos[59] = "http://video/modulov60.zip";
  videos[60] = "http://video/modulov61.zip";  // the last line, no final line feed after it
  Estaticos::SetTIPOdeMIDIA(Estaticos::VIDEO);
  Estaticos::SetLivrosVideo(videos);
  w_->load("download");
  w_->frame();
  w_->frame();

  EXPECT_EQ(linhas(), (std::vector<std::string>{"1", "60", "61"}));  // 62 has no line
  EXPECT_TRUE(ControlePlayer::Video);
  EXPECT_EQ(w_->find("Canvas")->get<ListaLivrosDow>()->complementoPasta, "/modulov");
  // Gives the network probe time to finish; without a network the same screen leaves for
  // "telaLivrosVideo", as the next test shows.
  w_->run_seconds(1);
  EXPECT_EQ(w_->scene(), "download");  // the probe answered
}

TEST_F(TelaDownload, ModoVideoSemRedeVaiParaOsVideosBaixados) {
  lista(registro(1, "Inglês 1", 3));
  Estaticos::SetTIPOdeMIDIA(Estaticos::VIDEO);
  test_support::without_network(*w_);
  w_->load("download");
  EXPECT_TRUE(w_->run_until([&] { return w_->scene() == "telaLivrosVideo"; }, 5));
}

TEST_F(TelaDownload, SemRedeSoFicamOsLivrosComCapaGuardada) {
  lista(registro(1, "Inglês 1", 3) + registro(2, "Inglês 2", 2));
  platform::Picture capa{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 90)};
  // The bytes are PNG under a ".jpg" name, so the cover loads here by its content and not by its
  // extension.
  ASSERT_TRUE(platform::files::write_file(w_->data_dir() + "/capa1.jpg", platform::encode_png(capa)));
  test_support::without_network(*w_);
  w_->load("download");
  // The row of book 2 may exist at first and be removed once the network fails, so the test waits
  // for the final list instead of checking after one frame.
  ASSERT_TRUE(w_->run_until([&] { return linhas() == std::vector<std::string>{"1"}; }, 5));
  auto* imagem = w_->find("painel/1")->get<platform::RawImage>();
  ASSERT_TRUE(imagem->texture());
  EXPECT_FALSE(imagem->texture()->picture().empty());
}

TEST_F(TelaDownload, ModoOnlineApagaOsLivrosDaVezAnterior) {
  namespace fs = std::filesystem;
  std::string raiz = w_->prefs().string("CaminhoEscolhido");
  for (const char* pasta : {"modulo0", "modulo1", "modulo1p", "modulo2"}) fs::create_directories(raiz + pasta);
  // The clean-up goes by position in the list, not by book id: two records give 0 and 1, so
  // "modulo0", "modulo1" and "modulo1p" go, while "modulo2" stays although book 2 is listed.
  lista(registro(1, "Inglês 1", 3) + registro(2, "Inglês 2", 2));
  Estaticos::SetOnLine(true);
  w_->load("download");
  w_->frame();
  EXPECT_FALSE(fs::exists(raiz + "modulo0"));
  EXPECT_FALSE(fs::exists(raiz + "modulo1"));
  EXPECT_FALSE(fs::exists(raiz + "modulo1p"));
  EXPECT_TRUE(fs::exists(raiz + "modulo2"));  // positions 0 and 1 of a list of two
  EXPECT_EQ(linhas(), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
