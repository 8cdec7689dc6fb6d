// The simple video player "playerv" on the project's design, with a real clip through libmpv's
// null output: the mode the device description picks (API 26 and a description without a level:
// in the screen; API 27: the platform's full-screen player), the menu, the seek release, the
// skips with the guard at the start, and back to the lessons by the button or Escape.

#include <filesystem>

#include "core/ControleInfos.h"
#include "core/Estaticos.h"
#include "core/estado.h"
#include "platform/media/movie_overlay.h"
#include "platform/media/video_surface.h"
#include "platform/scene/engine.h"
#include "platform/store/preferences.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "unit/media/media_fixture.h"
#include "video/PlayerVideo.h"
#include "world/test_world.h"

namespace {

class PlayerSimples : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_FFMPEG(); }
  void TearDown() override {
    platform::media::close_full_screen_movie();
    w_.reset();
  }

  void abre(const std::string& descricao) {
    w_ = std::make_unique<test_support::TestWorld>();
    w_->settings().device_description = descricao;
    w_->prefs().set_string("nomeAudio", midia_.video_clip("licao.mp4", 8));
    w_->load("playerv");
    w_->frame();
  }
  test_support::TestWorld& w() { return *w_; }
  PlayerVideo& p() { return *w().engine().find_component<PlayerVideo>(); }
  platform::media::VideoSurface& video() { return *p().player; }
  bool ate(const std::function<bool()>& condicao) {
    return media_test::pump_until([&] { w().frame(); }, condicao, 4000);
  }
  bool ativo(const std::string& nome) {
    platform::Object* o = w().find(nome);
    return o && o->active_in_hierarchy();
  }
  std::string texto(const std::string& nome) { return w().find(nome)->get<platform::Label>()->text(); }

  media_test::MediaFolder midia_;
  std::unique_ptr<test_support::TestWorld> w_;
};

TEST_F(PlayerSimples, TheDescriptionPicksTheMode) {
  struct Caso {
    const char* descricao;
    bool local;
  };
  const Caso casos[] = {
      {"Android OS 8.0.0 / API-26 (OPR6.170623.013)", true},
      {"Android OS 8.1.0 / API-27 (OPM1.171019.011)", false},
      {"Android OS 9 / API-28 (PKQ1.180904.001)", false},
      {"Android OS 9 / API 28", true},
      {"", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    abre(c.descricao);
    EXPECT_EQ(p().playerLocal, c.local);
    EXPECT_EQ(platform::media::full_screen_movie_open(), !c.local);
    EXPECT_EQ(ativo("player"), c.local);
    EXPECT_TRUE(ativo("Volta"));
    if (c.local) {
      EXPECT_TRUE(ate([&] { return video().playing(); }));
    }
    TearDown();
  }
}

TEST_F(PlayerSimples, InTheScreenTheClockTheMenuTheSeekAndTheSkipsWork) {
  abre("Android OS 8.0.0 / API-26 (OPR6.170623.013)");
  w().run_seconds(0.2);
  EXPECT_FALSE(ativo("Menu")) << "hidden 0.1 s after the start";
  ASSERT_TRUE(ate([&] { return texto("Tempo0") == "00:01"; })) << texto("Tempo0");
  EXPECT_EQ(texto("Tempo1"), "00:08");
  EXPECT_FLOAT_EQ(w().find("barra")->get<platform::Slider>()->max(), static_cast<float>(video().length()));

  ASSERT_TRUE(w().tap("ClicouInt"));
  EXPECT_TRUE(ativo("Menu"));
  ASSERT_TRUE(ate([&] { return !video().playing(); }));
  w().find("barra")->get<platform::Slider>()->set_value_without_notify(1.5f);
  ASSERT_TRUE(w().tap("SoltouBarra"));  // the menu's play: from the seek bar's place
  ASSERT_TRUE(ate([&] { return video().playing() && video().time() >= 1.5; }));
  w().run_seconds(0.2);
  EXPECT_FALSE(ativo("Menu"));

  // Back by 2 s from about 1.5 s would go below 0: the time stays. The clip plays on in real
  // time meanwhile (a loaded machine may be past 2 s by now), so it is put back at 1.5 s and
  // caught before it reaches 2 s.
  video().set_time(1.5);
  ASSERT_TRUE(ate([&] {
    const double t = video().time();
    return t >= 1.5 && t < 2.0;
  })) << video().time();
  p().CliqueFuncaoVideo(false);
  w().frame();
  EXPECT_GE(video().time(), 1.5);
  const double antes = video().time();
  p().CliqueFuncaoVideo(true);
  EXPECT_TRUE(ate([&] { return video().time() >= antes + 2; })) << video().time();

  ASSERT_TRUE(w().tap("Volta"));
  w().frame();
  EXPECT_EQ(w().scene(), "telaLicao");
}

TEST_F(PlayerSimples, ThePlatformPlayerTakesTheFileAgainAndEscapeClosesItFirst) {
  abre("Android OS 9 / API-28 (PKQ1.180904.001)");
  ASSERT_TRUE(platform::media::full_screen_movie_open());
  w().frame();  // the movie starts
  EXPECT_TRUE(platform::offer_back_action());  // the movie first
  w().frame();
  EXPECT_FALSE(platform::media::full_screen_movie_open());
  EXPECT_EQ(w().scene(), "playerv");
  ASSERT_TRUE(w().tap("ClicouInt"));
  EXPECT_TRUE(platform::media::full_screen_movie_open());
  platform::media::close_full_screen_movie();
  w().frame();
  EXPECT_TRUE(platform::offer_back_action());  // then the screen, as its back button
  w().frame();
  EXPECT_EQ(w().scene(), "telaLicao");
}

// The road into the player: the lessons screen of a book in video mode, with online storage,
// lists the book's video and a tap opens it in "playerv" in the mode the description picks.
TEST_F(PlayerSimples, TheLessonsScreenInVideoModeOpensItInTheModeTheDescriptionPicks) {
  struct Caso {
    const char* descricao;
    bool local;
  };
  const Caso casos[] = {
      {"Android OS 8.0.0 / API-26 (OPR6.170623.013)", true},
      {"Android OS 8.1.0 / API-27 (OPM1.171019.011)", false},
      {"Sistema sem versao", true},
  };
  const std::string clipe = midia_.video_clip("licao.mp4", 8);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    reset_static_state();
    Estaticos::SetTIPOdeMIDIA(Estaticos::VIDEO);
    Estaticos::SetOnLine(true);
    w_ = std::make_unique<test_support::TestWorld>();
    w_->settings().device_description = c.descricao;
    const std::string raiz = w_->root() + "/Online/";
    std::filesystem::create_directories(raiz + "modulov7");
    std::filesystem::copy_file(clipe, raiz + "modulov7/Aula 1.mp4");
    w_->prefs().set_string("CaminhoEscolhido", raiz);
    w_->prefs().set_integer("livroClicado", 7);
    w_->prefs().set_string("nomeLivro", "Inglês 7");
    w_->load("telaLicao");
    w_->run_seconds(0.3);
    ASSERT_TRUE(w_->tap("Aula 1.mp4"));
    w_->frame();
    ASSERT_EQ(w_->scene(), "playerv");
    w_->frame();
    EXPECT_EQ(p().playerLocal, c.local);
    EXPECT_EQ(platform::media::full_screen_movie_open(), !c.local);
    if (c.local) {
      EXPECT_TRUE(ate([&] { return texto("Tempo0") == "00:01"; })) << "the time labels advance";
    } else {
      EXPECT_TRUE(ate([&] {
        auto* quadro = w().find("__MovieOverlay/Frame");
        auto* imagem = quadro ? quadro->get<platform::RawImage>() : nullptr;
        return imagem && imagem->texture() && imagem->texture()->width() == 1280;
      })) << "the full-screen movie shows its picture";
    }
    TearDown();
  }
  reset_static_state();
}

}  // namespace
