// My video downloads "telaLivrosVideo": one cover button per book of the saved video downloads
// with its count, the menu, help, and the removal of a book's videos behind the coordinator.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/capas.h"
#include "core/kit.h"
#include "core/ControleInfos.h"
#include "core/ControlePlayer.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "screens/video/mundo_video.h"
#include "video/CapaBtnVideo.h"

namespace video_teste {
namespace {

namespace fs = std::filesystem;

// Each test sets up its data first, with capa_em_cache and with grava_registros or arquivo, and
// then calls abre, because the buttons are built from what is saved when the screen loads. capas
// then reads the result back.
class MeusDownloads : public MundoVideo {
 protected:
  // A cached cover, so that a book the server has no cover for keeps its button.
  void capa_em_cache(const std::string& id) {
    // Two by two pixels of four bytes each make the 16 bytes. A failed ASSERT here returns from
    // this helper only; the calling test is marked failed but goes on.
    ASSERT_TRUE(content::grava_capa(core::Tela(&w().engine()), id, platform::Picture{2, 2, std::vector<std::uint8_t>(16, 200)}));
  }
  void abre() {
    w().load("telaLivrosVideo");
    w().frame();  // the screen starts its cover tasks
    // Without the frame above, both counts could still be zero and the wait would end before any
    // cover was asked for. The result is not checked, so after 10 seconds the test goes on with
    // whatever is on screen.
    w().run_until([&] { return !w().engine().scheduler().count() && !w().http().busy(); }, 10);
    w().frame();
  }
  // (name, count) of each cover button, in screen order.
  std::vector<std::pair<std::string, std::string>> capas() {
    std::vector<std::pair<std::string, std::string>> saida;
    for (const auto& b : w().find("BoxLivros")->children()) {
      // A button on its way out can still be among the children, so it is skipped to keep a
      // removed book out of the list.
      if (b->destroying()) continue;
      auto* capa = b->get<CapaBtnVideo>();
      // A button without its component or its count label yields "?", which fails the comparison
      // instead of dereferencing null.
      saida.emplace_back(b->name(), capa && capa->TxtNum ? capa->TxtNum->text() : "?");
    }
    return saida;
  }
  std::string arquivo(const std::string& nome) {
    const std::string caminho = raiz_video() + nome;
    fs::create_directories(fs::path(caminho).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before its path is returned for use in a record.
    std::ofstream(caminho) << "video";
    return caminho;
  }
};

TEST_F(MeusDownloads, UmBotaoPorLivroComSuaContagemNaOrdemDoPrimeiroVideo) {
  capa_em_cache("12");
  capa_em_cache("7");
  // Book 12 has records 1, 3 and 4, over modules M and N, which gives one button with count 3.
  // Book 7 comes second because its first record does; sorting by number would put it first.
  grava_registros({{"12", "a.mp4", "M", "/a"}, {"7", "b.mp4", "M", "/b"}, {"12", "c.mp4", "M", "/c"},
                   {"12", "d.mp4", "N", "/d"}});
  abre();
  using Capas = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(capas(), (Capas{{"12", "3"}, {"7", "1"}}));
  EXPECT_FALSE(w().find("GOMsg")->active_self());

  ASSERT_TRUE(w().tap("12"));
  w().frame();
  EXPECT_EQ(w().scene(), "telaVideos");
  EXPECT_EQ(w().prefs().string("IdDownload"), "12");
  EXPECT_EQ(ControleInfos::StrIDLIvro, "12");
  EXPECT_EQ(ControlePlayer::IDVideoDownload, 12);
}

TEST_F(MeusDownloads, SemVideosMostraAMensagemESemCapaPerdeOBotao) {
  abre();
  EXPECT_TRUE(w().find("GOMsg")->active_self());
  for (const char* so_com_capas : {"textoAjuda", "Excluir"})
    EXPECT_FALSE(w().find(so_com_capas)->active_self()) << so_com_capas << " with nothing downloaded";
  EXPECT_TRUE(capas().empty());

  capa_em_cache("12");
  // Book 8 gets no cached cover, so its button goes although its record is there, and only book 12
  // is left.
  grava_registros({{"12", "a.mp4", "M", "/a"}, {"8", "b.mp4", "M", "/b"}});
  abre();
  using Capas = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(capas(), (Capas{{"12", "1"}}));
  EXPECT_TRUE(w().find("textoAjuda")->active_self());
  EXPECT_TRUE(w().find("Excluir")->active_self());
}

// At 1280 x 720 the first two rows of covers lie whole inside the list, above the hint and the
// removal bar, and the list has no room for a third.
TEST_F(MeusDownloads, DuasFileirasInteirasDeCapasCabemNaLista) {
  std::vector<InfosDownload> registros;
  for (int id = 1; id <= 14; ++id) {
    capa_em_cache(std::to_string(id));
    registros.push_back({std::to_string(id), "a.mp4", "M", "/a"});
  }
  grava_registros(registros);
  abre();
  w().frame();  // the grid places the covers
  const platform::Rect lista = w().find("Lista")->screen_rect();
  std::vector<float> fileiras;
  for (const auto& b : w().find("BoxLivros")->children()) {
    const platform::Rect r = b->screen_rect();
    // Rows are told apart by their exact top edge. The row is noted before the skip below, so the
    // third one is still there for the checks after the loop.
    if (std::find(fileiras.begin(), fileiras.end(), r.y) == fileiras.end()) fileiras.push_back(r.y);
    // For instance, with covers 200 high, a gap of 20 and the first row at 100, the limit is 500:
    // the second row at 320 is checked, the third at 540 is skipped.
    if (r.y >= fileiras.front() + 2 * r.h) continue;  // beyond the second row: scrolled to
    SCOPED_TRACE(b->name());
    EXPECT_GE(r.x, lista.x);
    EXPECT_LE(r.x + r.w, lista.x + lista.w);
    EXPECT_GE(r.y, lista.y);
    EXPECT_LE(r.y + r.h, lista.y + lista.h);
    for (const char* abaixo : {"textoAjuda", "BoxExcluir"})
      EXPECT_LE(r.y + r.h, w().find(abaixo)->screen_rect().y) << abaixo;
  }
  // Guards the index 2 below.
  ASSERT_GE(fileiras.size(), 3u);
  // Passes only while less than 20 pixels of the third row's top show above the list's bottom
  // edge.
  EXPECT_GT(fileiras[2] + 20, lista.y + lista.h) << "room for a third row: the covers could be larger";
}

TEST_F(MeusDownloads, MenuEAjuda) {
  struct Caso {
    const char* botao;
    const char* cena;
  };
  for (const Caso& c : {Caso{"CliqueMenu0", "download"}, Caso{"CliqueMenu1", "telaLivrosVideo"},
                        Caso{"CliqueMenu2", "telaLogin"}}) {
    SCOPED_TRACE(c.botao);
    // The tap of the previous case may have left this screen, so each case opens it again.
    abre();
    ASSERT_TRUE(w().tap(c.botao));
    w().frame();
    EXPECT_EQ(w().scene(), c.cena);
  }
  EXPECT_EQ(w().prefs().string("ativaVolta"), "1");

  abre();
  ASSERT_TRUE(w().tap("CliqueAjuda"));
  EXPECT_TRUE(w().find("CanvasAjuda")->active_self());
  ASSERT_TRUE(w().tap("FecharAjuda"));
  EXPECT_FALSE(w().find("CanvasAjuda")->active_self());
}

TEST_F(MeusDownloads, ExcluirOsVideosDeUmLivroApagaArquivosERegistros) {
  const std::string a = arquivo("Inglês 1/Módulo 1/Aula 1.mp4");
  const std::string b = arquivo("Inglês 1/Módulo 2/Aula 3.mp4");
  // Same file name and module as the first file, but of book 2: a removal that matched on those
  // alone would delete it too.
  const std::string c = arquivo("Inglês 2/Módulo 1/Aula 1.mp4");
  // Book 1's two records stand on either side of book 2's, so the removal has to go through the
  // whole list.
  grava_registros({{"1", "Aula 1.mp4", "Módulo 1", a}, {"2", "Aula 1.mp4", "Módulo 1", c},
                   {"1", "Aula 3.mp4", "Módulo 2", b}});
  abre();
  ASSERT_TRUE(w().tap("Excluir"));
  EXPECT_TRUE(w().find("BoxExcluir")->active_self());
  ASSERT_TRUE(w().tap("1/Selecao"));
  EXPECT_EQ(w().find("BtnExcluir")->get<platform::Button>()->label_text(), "Excluir Selecionado");
  ASSERT_TRUE(w().tap("BtnExcluir"));
  ASSERT_TRUE(w().find("CanvasSenha")->active_self());
  w().find("Usuario")->get<platform::InputField>()->set_text(school_fixture::kCoordenador.user);
  w().find("Senha")->get<platform::InputField>()->set_text(school_fixture::kCoordenador.password);
  // The screen reloads under the same name, so the scene name cannot tell when the removal is
  // over. The load count can, if it is taken before the tap.
  const auto cargas = w().engine().scenes().loads_done();
  ASSERT_TRUE(w().tap("BTOK"));
  ASSERT_TRUE(w().run_until([&] { return w().engine().scenes().loads_done() > cargas; }, 60));
  EXPECT_EQ(w().scene(), "telaLivrosVideo");
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(fs::exists(b));
  EXPECT_TRUE(fs::exists(c));
  const std::vector<InfosDownload> ficou{{"2", "Aula 1.mp4", "Módulo 1", c}};
  EXPECT_EQ(registros_salvos(), ficou);
}

}  // namespace
}  // namespace video_teste
