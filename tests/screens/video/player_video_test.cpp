// The catalogue player "CenaVideo" over the catalogue "telaVideos", on the project's designs, with
// real clips through libmpv's null output: what it shows once prepared, play, pause and the
// skips with their guards, the volume, the idle counter and the bar timers, the bar slides and
// the seek bar's cancel, next and previous along the catalogue's list, and the files it cannot
// open. The clock is stepped; the clips play in real time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/ControleInfos.h"
#include "log/log_lines.h"
#include "platform/media/video_surface.h"
#include "platform/scene/engine.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "screens/video/mundo_video.h"
#include "unit/media/media_fixture.h"
#include "video/DownloadVideo.h"
#include "video/Player_Video.h"

namespace video_teste {
namespace {

const char* kCatalogo = R"({"data": [{"CaminhoRaiz": "livro9/", "Livro": "Livro Nove", "Modulo": [
    {"Titulo": "", "Conteudo": [{"Pasta": "", "Videos": [{"Video": "Solto.mp4"}]}]},
    {"Titulo": "Módulo 1", "Conteudo": [{"Pasta": "", "Videos": [
      {"Video": "a.mp4"}, {"Video": "b.mp4"}, {"Video": "c.mp4"}]}]}]}]})";

class PlayerCatalogo : public MundoVideo {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_FFMPEG();
    MundoVideo::SetUp();
    catalogo("9", kCatalogo);
    // A 6-second clip: the total time reads 00:06 and it plays on through every test.
    clipe_ = midia_.video_clip("clipe.mp4", 6);
    std::vector<InfosDownload> registros;
    for (const char* nome : {"Solto.mp4", "a.mp4", "b.mp4", "c.mp4"}) {
      const std::string pasta = std::string(nome) == "Solto.mp4" ? "" : "Módulo 1";
      registros.push_back({"9", nome, pasta, clipe_});
    }
    grava_registros(registros);
  }

  // Opens the catalogue's level 2 and the player on `video`, and waits for the HUD.
  void abre(const std::string& video) {
    abre_catalogo("9");
    ASSERT_TRUE(toca("Módulo 1"));
    ASSERT_TRUE(toca(video));
    ASSERT_TRUE(pronto()) << "the player never showed its HUD";
  }
  bool pronto() {
    return ate([&] { return p() && p()->CanvasHUD && p()->CanvasHUD->active_self(); });
  }
  // Frames until the condition holds, letting the clip's decoder run between them (at most about
  // 20 s on a loaded machine; the stepped clock moves 1/60 s a frame meanwhile).
  bool ate(const std::function<bool()>& condicao) {
    return media_test::pump_until([&] { w().frame(); }, condicao, 4000);
  }
  Player_Video* p() { return w().engine().find_component<Player_Video>(); }
  platform::media::VideoSurface& video() { return *p()->GoVideo; }
  std::string texto(const std::string& nome) { return w().find(nome)->get_in_children<platform::Label>()->text(); }
  bool ativo(const std::string& nome) {
    platform::Object* o = w().find(nome);
    return o && o->active_in_hierarchy();
  }
  bool interagivel(const std::string& nome) { return w().find(nome)->get<platform::Button>()->interactable(); }
  // Frames until the clip has moved on from where it was, in real time.
  bool avanca_o_clipe() {
    const double antes = video().time();
    return ate([&] { return video().time() > antes + 0.1; });
  }

  media_test::MediaFolder midia_;
  std::string clipe_;
};

TEST_F(PlayerCatalogo, PreparedItShowsTitleTotalTimeAndVolumeAndWaitsForPlay) {
  abre_catalogo("9");
  ASSERT_TRUE(toca("Módulo 1"));
  ASSERT_TRUE(toca("b.mp4"));
  // While it prepares, the loading overlay's light veil covers the loading layer: the overlay's
  // text is the one to read, and a text of the layer below would show washed out under it.
  ASSERT_TRUE(ate([&] { return ativo("TxtLoading") && ativo("CanvasLoad"); }));
  auto* abaixo = w().find("CanvasLoad")->get_in_children<platform::Label>();
  EXPECT_TRUE(!abaixo || !abaixo->object().active_in_hierarchy());
  ASSERT_TRUE(pronto()) << "the player never showed its HUD";
  EXPECT_EQ(texto("TxtNomeVideo"), "Livro Nove - b");
  EXPECT_EQ(texto("TxtTempoTotalVideo"), "00:06");
  EXPECT_FLOAT_EQ(w().prefs().real("VolumeVideo"), 0.5f);
  EXPECT_FLOAT_EQ(video().volume(), 0.5f);
  EXPECT_FALSE(ativo("CanvasLoad"));
  EXPECT_FALSE(ativo("CanvasLoading"));
  EXPECT_TRUE(ativo("ImgBlock"));
  EXPECT_FALSE(video().playing());
  EXPECT_TRUE(w().loaded("telaVideos")) << "the catalogue stays underneath";

  // Before the first play the skips and pause do nothing.
  p()->AvancaTempo(true);
  p()->PausePlay();
  w().run_seconds(0.5);
  EXPECT_DOUBLE_EQ(video().time(), 0);
  EXPECT_FALSE(video().playing());

  ASSERT_TRUE(w().tap("PlayVideo"));
  EXPECT_FALSE(ativo("ImgBlock"));
  EXPECT_TRUE(p()->videoPreparado && p()->tocandoVideo && p()->clicouPlay);
  EXPECT_FALSE(ativo("BtnPlayPause0"));
  EXPECT_TRUE(ativo("BtnPlayPause1"));
  const std::size_t tarefas = p()->running_tasks();
  p()->PlayVideo();  // a second play before a pause
  EXPECT_EQ(p()->running_tasks(), tarefas);
  ASSERT_TRUE(avanca_o_clipe());
  // The bar takes the position in its own update, which may come a frame after the clock moved.
  EXPECT_TRUE(ate([&] { return w().find("BarraVideo")->get<platform::Image>()->fill_amount() > 0.f; }));

  ASSERT_TRUE(w().tap("BtnPlayPause1"));  // pause
  EXPECT_FALSE(p()->tocandoVideo);
  ASSERT_TRUE(ate([&] { return !video().playing(); }));
  const double parado = video().time();
  p()->AvancaTempo(true);
  EXPECT_TRUE(ate([&] { return std::abs(video().time() - (parado + 2)) < 0.05; })) << video().time();

  // The seek bar moved while paused: the pair's button it shows over the other offers play, as
  // the other does, not a pause over a play.
  ASSERT_TRUE(ate([&] { return p()->podeArrastarBarra; }));
  p()->ArrastarBarra(true);
  w().find("BarraSlider")->get<platform::Slider>()->set_value(0.2f);
  p()->ArrastarBarra(false);
  w().frame();
  for (const char* botao : {"BtnPlayPause0", "BtnPlayPause1"})
    if (ativo(botao)) {
      EXPECT_EQ(w().find(botao)->get<platform::Image>()->sprite(), "images/player/tocar.png") << botao;
    }
  EXPECT_FALSE(video().playing());

  auto& som = *w().find("SliderSom")->get<platform::Slider>();
  som.set_value(0.2f);
  EXPECT_FLOAT_EQ(w().prefs().real("VolumeVideo"), 0.2f);
  EXPECT_FLOAT_EQ(video().volume(), 0.2f);
}

TEST_F(PlayerCatalogo, TheIdleCounterAndTheBarTimersRunAsTheTableSays) {
  abre("b.mp4");
  ASSERT_TRUE(w().tap("PlayVideo"));
  EXPECT_FALSE(p()->podeArrastarBarra);
  w().run_seconds(1.05);
  EXPECT_TRUE(p()->podeArrastarBarra) << "the button timer";
  EXPECT_FALSE(p()->cliqueTela);
  p()->ClicarTela();  // not accepted yet
  w().run_seconds(4.0);
  EXPECT_TRUE(p()->cliqueTela) << "the bar timer with hide: 4 s, then 1 s more";

  p()->ClicarTela();
  EXPECT_FALSE(p()->cliqueTela);
  w().run_seconds(1.05);
  ASSERT_TRUE(p()->aguardandoInteracao) << "the appear timer";
  // The idle counter counts frames while playing: it fires on the 351st.
  p()->contSemInteracao = 0;
  for (int i = 0; i < 350; ++i) w().frame();
  EXPECT_TRUE(p()->aguardandoInteracao);
  EXPECT_EQ(p()->contSemInteracao, 350);
  w().frame();
  EXPECT_FALSE(p()->aguardandoInteracao);
}

TEST_F(PlayerCatalogo, TheBarSlidesOutAndInAndASeekPressNeverLocksIt) {
  abre("b.mp4");
  ASSERT_TRUE(w().tap("PlayVideo"));
  platform::Object& barra = *w().find("BoxBarra");
  ASSERT_TRUE(w().tap("EsconderBarra1"));
  EXPECT_TRUE(p()->bloquearCliqueMenu);
  p()->EsconderBarra(false);  // ignored while a slide runs
  w().run_seconds(1.1);
  EXPECT_FALSE(p()->bloquearCliqueMenu);
  EXPECT_FLOAT_EQ(barra.anchored_position().y, -1000);

  w().run_seconds(4);  // the bar timer lets the video area take a tap
  ASSERT_TRUE(w().tap("ClicarTela"));  // shows the bar again
  EXPECT_TRUE(p()->bloquearCliqueMenu);
  p()->ArrastarBarra(true);  // the seek bar pressed during the slide
  w().run_seconds(1.1);
  EXPECT_FALSE(p()->bloquearCliqueMenu) << "the unlock timer outlives the seek press";
  EXPECT_FLOAT_EQ(barra.anchored_position().y, 0);
  ASSERT_TRUE(w().tap("EsconderBarra1"));
  EXPECT_TRUE(p()->bloquearCliqueMenu) << "a later slide still runs";

  // The seek bar released at three quarters: the clip moves there and plays on from it.
  auto& seek = *w().find("BarraSlider")->get<platform::Slider>();
  seek.set_value_without_notify(0.75f);
  p()->ArrastarBarra(false);
  EXPECT_TRUE(ate([&] { return video().time() > 4.4; })) << video().time();
  EXPECT_TRUE(p()->tocandoVideo && p()->aguardandoInteracao);
}

TEST_F(PlayerCatalogo, NextAndPreviousFollowTheCataloguesListAndStopAtItsEnds) {
  struct Caso {
    const char* video;
    bool anterior, proximo;
  };
  for (const Caso& c : {Caso{"a.mp4", false, true}, Caso{"b.mp4", true, true}, Caso{"c.mp4", true, false}}) {
    SCOPED_TRACE(c.video);
    reinicia();
    abre(c.video);
    EXPECT_EQ(interagivel("BtnRetrocederVideo"), c.anterior);
    EXPECT_EQ(interagivel("BtnAvancarVideo"), c.proximo);
  }
  p()->TrocarVideo(true);  // past the end: nothing
  w().frame();
  EXPECT_EQ(ControleInfos::StrVideo, "c.mp4");
  Player_Video* antigo = p();
  ASSERT_TRUE(w().tap("BtnRetrocederVideo"));
  ASSERT_TRUE(ate([&] { return p() && p() != antigo; }));
  ASSERT_TRUE(pronto());
  EXPECT_EQ(ControleInfos::StrVideo, "b.mp4");
  EXPECT_EQ(texto("TxtNomeVideo"), "Livro Nove - b");
  int players = 0;
  for (auto* cena : w().engine().scenes().loaded()) players += cena->name() == "CenaVideo";
  EXPECT_EQ(players, 1);
}

TEST_F(PlayerCatalogo, AVideoOfTheFirstLevelHasNoListToWalk) {
  abre_catalogo("9");
  ASSERT_TRUE(toca("Solto.mp4"));
  ASSERT_TRUE(pronto());
  p()->TrocarVideo(true);
  p()->TrocarVideo(false);
  w().frame();
  EXPECT_EQ(ControleInfos::StrVideo, "Solto.mp4");
  EXPECT_TRUE(w().loaded("CenaVideo"));
}

// A loopback port that takes connections and never answers them.
class PortaMuda {
 public:
  PortaMuda() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      ADD_FAILURE() << "no loopback port";
    porta_ = ntohs(a.sin_port);
  }
  ~PortaMuda() {
    if (fd_ >= 0) ::close(fd_);
  }
  int porta() const { return porta_; }

 private:
  int fd_ = -1;
  int porta_ = 0;
};

// Escape, the close button and a file that cannot be opened all leave the catalogue as it was;
// the file failures also say so in a message that outlives the player. A file that opens but
// never gets ready (a playlist whose stream waits on a server that never answers) is given up
// after the player's limit of real time, however many frames that takes.
TEST_F(PlayerCatalogo, ItClosesOverAUsableCatalogueAndSaysWhenTheFileCannotOpen) {
  const std::string corrompido = midia_.file("corrompido.mp4");
  std::ofstream(corrompido, std::ios::binary) << std::string(8192, 'x');
  PortaMuda muda;
  const std::string parado = midia_.file("parado.mp4");
  std::ofstream(parado) << "#EXTM3U\n#EXTINF:6,\nhttp://127.0.0.1:" << muda.porta() << "/parado.ts\n";
  struct Caso {
    const char* como;
    std::string arquivo;  // "" keeps the clip
    bool mensagem;
  };
  const Caso casos[] = {
      {"Escape", "", false},
      {"the close button", "", false},
      {"a deleted file", midia_.file("apagado.mp4"), true},
      {"a corrupt file", corrompido, true},
      {"a file that never gets ready", parado, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.como);
    reinicia();
    if (!c.arquivo.empty()) grava_registros({{"9", "b.mp4", "Módulo 1", c.arquivo}});
    test_support::LogLines log;
    abre_catalogo("9");
    ASSERT_TRUE(toca("Módulo 1"));
    ASSERT_TRUE(toca("b.mp4"));
    if (c.arquivo.empty()) {
      ASSERT_TRUE(pronto());
      if (std::string(c.como) == "Escape") {
        EXPECT_TRUE(platform::offer_back_action());
      } else {
        ASSERT_TRUE(w().tap("FecharVideo"));
      }
    }
    // Enough frames for several times the limit of real time on a loaded machine.
    ASSERT_TRUE(media_test::pump_until([&] { w().frame(); }, [&] { return !w().loaded("CenaVideo"); },
                                       static_cast<int>(Player_Video::kLimitePreparo * 1000)));
    w().frame();
    EXPECT_EQ(mensagem(), c.mensagem ? Player_Video::kFalhaVideo : std::string());
    const auto linhas = log.lines();
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(),
                            [](const std::string& l) { return l.find("VIDEO NAO ABRIU") != std::string::npos; }),
              c.mensagem ? 1 : 0);
    EXPECT_EQ(w().engine().find("CanvasLoading"), nullptr);
    if (c.mensagem) {
      ASSERT_TRUE(w().tap("BtnOk"));
    }
    w().frame();
    ASSERT_TRUE(toca("a.mp4")) << "the catalogue takes taps again";
  }
}

}  // namespace
}  // namespace video_teste
