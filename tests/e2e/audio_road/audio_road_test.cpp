// The whole audio road walked headless in one process against the stand-in school serving the
// demo content: a fresh install, internal storage, the coordinator's login and administrator
// password, the download of two books, the bookshelf with their two covers, a book, a lesson,
// the second track; the player plays it (the sound leaving the player is not silent), then next,
// previous, repeat, volume minus at 0.05 giving 0, pause and the seek bar; back to the track
// list and to the lessons screen, which reopens at the folder it showed.
//
// Sound goes to libmpv's null output in real time, so the player's controls meet a track that
// plays at its own pace; the frames of the player part run in real time too.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/estado.h"
#include "e2e/audio_road/escola_demo.h"
#include "library/faixas.h"
#include "library/telaLicao.h"
#include "library/telaPlay.h"
#include "platform/media/audio_player.h"
#include "platform/media/output.h"
#include "platform/scene/engine.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "service/senha_adm.h"

namespace {

namespace fs = std::filesystem;

class EstradaDoAudio : public testing::Test {
 protected:
  static void SetUpTestSuite() { escola_ = std::make_unique<estrada::EscolaDemo>(); }
  static void TearDownTestSuite() { escola_.reset(); }
  void SetUp() override {
    ASSERT_TRUE(escola_->ok()) << escola_->erro();
    reset_static_state();
    service::define_custo_hash(service::CustoHash::Minimo);
    saida_anterior_ = platform::media::default_output();
    platform::media::set_default_output(platform::media::MediaOutput::parse("null"));
    w_ = std::make_unique<test_support::TestWorld>();
    escola_->aponta(*w_);
  }
  void TearDown() override {
    w_.reset();
    platform::media::set_default_output(saida_anterior_);
    service::define_custo_hash(service::CustoHash::Interativo);
    reset_static_state();
  }

  test_support::TestWorld& w() { return *w_; }
  platform::store::Preferences& prefs() { return w_->prefs(); }
  bool chega(const std::string& cena, double segundos = 20) {
    bool ok = w().run_until([&] { return w().scene() == cena; }, segundos);
    w().frame();
    w().frame();
    return ok;
  }
  void escreve(const std::string& campo, const std::string& texto) {
    platform::Object* o = w().find(campo);
    ASSERT_TRUE(o && o->get<platform::InputField>()) << campo;
    o->get<platform::InputField>()->set_text(texto);
  }
  // Frames in real time, for the parts where the sound runs at its own pace, until the condition
  // holds; the seconds only end a wait that would never end.
  bool ate(const std::function<bool()>& condicao, double segundos = 60) {
    return w().run_real_time_until(condicao, segundos);
  }
  // This many frames, each 2 ms after the last at least: a stretch in which a moving sound moves.
  void quadros(int quantos) { w().run_real_frames(quantos); }
  telaPlay& player() { return *w().engine().find_component<telaPlay>(); }
  bool tocando() {
    return ate([&] {
      telaPlay* p = w().engine().find_component<telaPlay>();
      return p && p->som && p->som->playing() && p->som->position() > 0;
    });
  }
  platform::Slider& slider(const std::string& nome) { return *w().find(nome)->get<platform::Slider>(); }

  static inline std::unique_ptr<estrada::EscolaDemo> escola_;
  platform::media::MediaOutput saida_anterior_;
  std::unique_ptr<test_support::TestWorld> w_;
};

TEST_F(EstradaDoAudio, DaInstalacaoAoSomEDeVoltaAsLicoes) {
  // A fresh install: introduction, internal storage, the coordinator, the administrator password.
  w().engine().scenes().load(0);
  ASSERT_TRUE(chega("Inicio"));
  ASSERT_TRUE(w().tap("Clicou"));
  ASSERT_TRUE(chega("SD"));
  ASSERT_TRUE(w().tap("SelecionaMetodo0"));
  const std::string raiz = w().data_dir() + "/Orlan Audios/";
  ASSERT_TRUE(chega("telaLogin"));
  escreve("inputUsuario", estrada::kCoordenador);
  escreve("inputSenha", estrada::kSenhaCoordenador);
  ASSERT_TRUE(w().tap("btCreate"));
  ASSERT_TRUE(chega("telaPassword"));
  escreve("inputSenha1", "4321");
  escreve("inputSenha2", "4321");
  ASSERT_TRUE(w().tap("btCreate"));
  ASSERT_TRUE(chega("telaLivros", 30));
  EXPECT_EQ(prefs().string("CaminhoEscolhido"), raiz);

  // The download of two books, confirmed by the coordinator.
  ASSERT_TRUE(w().tap("chamaMenu"));
  w().run_seconds(0.5);
  ASSERT_TRUE(w().tap("voltaTelaDownload"));
  ASSERT_TRUE(chega("download", 30));
  w().run_seconds(1.1);
  ASSERT_TRUE(w().tap("painel/1"));
  ASSERT_TRUE(w().tap("painel/2"));
  w().run_seconds(1.1);
  ASSERT_TRUE(w().tap("clickDownload"));
  ASSERT_TRUE(chega("telaSenhaLogin2"));
  escreve("Senha", estrada::kSenhaCoordenador);
  ASSERT_TRUE(w().tap("BTOK"));
  ASSERT_TRUE(chega("download"));
  ASSERT_TRUE(w().run_until([&] { return prefs().integer("VERSAOA1") == 3 && prefs().integer("VERSAOA2") == 2; }, 60));
  ASSERT_TRUE(chega("download"));
  EXPECT_TRUE(fs::is_directory(raiz + "modulo1/Lição 1"));
  EXPECT_TRUE(fs::is_directory(raiz + "modulo2/Lição 1"));

  // The bookshelf with the two covers; a book; a lesson.
  w().run_seconds(1.1);
  ASSERT_TRUE(w().tap("chamaTelaLivro2"));
  ASSERT_TRUE(chega("telaLivros"));
  for (const char* id : {"1", "2"}) {
    platform::Object* capa = w().find("painel")->child(id);
    ASSERT_TRUE(capa) << id;
    EXPECT_TRUE(w().run_until([&] { return capa->get<platform::RawImage>()->texture() != nullptr; }, 10)) << id;
  }
  EXPECT_EQ(w().find("painel")->children().size(), 2u);
  ASSERT_TRUE(w().tap("painel/1"));
  ASSERT_TRUE(chega("telaLicao"));
  w().run_seconds(0.5);
  const std::string pasta_das_licoes = telaLicao::instancia->caminho;
  ASSERT_TRUE(w().tap("Lição 1"));
  ASSERT_TRUE(chega("telaAudios"));
  w().run_seconds(0.5);

  // The second track of the list plays, and the sound leaving the player is not silent.
  std::vector<std::string> sons = library::separa_sons(prefs().string("nomeSons"));
  ASSERT_EQ(sons.size(), 3u);
  ASSERT_TRUE(w().tap(sons[1]));
  ASSERT_TRUE(chega("player"));
  ASSERT_TRUE(tocando());
  EXPECT_EQ(player().contSom, 1);
  EXPECT_EQ(player().nome, sons[1]);
  EXPECT_TRUE(ate([&] { return player().som->level() > 0.01f; })) << "the sound is silent";

  // Next, then previous within the first second.
  ASSERT_TRUE(w().tap("next"));
  ASSERT_TRUE(tocando());
  EXPECT_EQ(player().contSom, 2);
  // Held within its first second, however long the machine takes to reach the tap.
  player().som->pause();
  ASSERT_TRUE(ate([&] { return player().som->pause_taken(); }));
  ASSERT_LT(player().som->position(), 1.0);
  ASSERT_TRUE(w().tap("reverse"));
  ASSERT_TRUE(tocando());
  EXPECT_EQ(player().contSom, 1);

  // Repeat; the volume panel, minus at 0.05 giving 0.
  ASSERT_TRUE(w().tap("btRepetir"));
  EXPECT_TRUE(player().repetir);
  ASSERT_TRUE(w().tap("btVolume"));
  slider("SliderSom").set_value(0.05f);
  ASSERT_TRUE(w().tap("baixar"));
  EXPECT_EQ(slider("SliderSom").value(), 0.0f);
  EXPECT_EQ(prefs().real("Volume"), 0.0f);
  EXPECT_EQ(player().som->volume(), 0.0f);
  ASSERT_TRUE(w().tap("btVolume"));

  // Pause holds the sound; the seek bar moves it.
  ASSERT_TRUE(w().tap("btPlay"));
  EXPECT_TRUE(player().pausado);
  ASSERT_TRUE(ate([&] { return player().som->pause_taken(); }));
  w().frame();
  const double parado_em = player().som->position();
  quadros(100);  // playing on, it would move by 0.2 s at least
  EXPECT_NEAR(player().som->position(), parado_em, 0.05);
  platform::Slider& barra = slider("SliderTempo");
  barra.on_press().raise();
  barra.set_value(1.5f);
  barra.on_release().raise();
  EXPECT_TRUE(ate([&] { return std::abs(player().som->position() - 1.5) < 0.3; })) << player().som->position();

  // Back to the track list, then to the lessons screen at the folder it showed.
  ASSERT_TRUE(w().tap("voltar"));
  ASSERT_TRUE(chega("telaAudios"));
  ASSERT_TRUE(w().tap("voltar"));
  ASSERT_TRUE(chega("telaLicao"));
  w().run_seconds(0.5);
  EXPECT_EQ(telaLicao::instancia->caminho, pasta_das_licoes);
  EXPECT_TRUE(w().find("Lição 1"));
}

}  // namespace
