// The audio player "player" over real tracks through libmpv's null output: in real time for the
// controls (previous, next, pause, the seek bar, the volume, repeat), the book picture on narrow
// screens and the spectrum bars; untimed for the ends of tracks (repeat off and on); and the
// failures: a track that cannot be opened, no playable file, no folder.

#include <cmath>

#include "core/ControleMensagem.h"
#include "library/MusicSpectrumController.h"
#include "library/telaPlay.h"
#include "platform/media/audio_player.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "screens/library_player/mundo_player.h"

namespace player_teste {
namespace {

constexpr const char* kSons = "a.ogg#b.mp3#c.ogg#";
const std::string kNomes[] = {"a.ogg", "b.mp3", "c.ogg"};

class Player : public MundoPlayer {
 protected:
  void SetUp() override {
    MundoPlayer::SetUp();
    for (const char* nome : {"a.ogg", "b.mp3", "c.ogg"}) faixa(std::string("modulo7/Lição 1/") + nome);
  }
  // Opens the player on track `clicado` and waits until it plays.
  void abre(int clicado) {
    lista_para_o_player(kSons, clicado);
    w().load("player");
    ASSERT_TRUE(tocando()) << "the track never started";
  }
  bool tocando() {
    return ate([&] { return p().som && p().som->playing() && !ativo("Loading"); });
  }
  telaPlay& p() { return *player(); }
  double tempo() { return p().som->position(); }
  platform::Slider& slider(const std::string& nome) { return *w().find(nome)->get<platform::Slider>(); }
  std::string imagem(const std::string& botao) { return w().find(botao)->get<platform::Image>()->sprite(); }
  // Taps a control and lets the player load the track it asked for.
  void toca_e_espera(const std::string& controle) {
    ASSERT_TRUE(w().tap(controle)) << controle;
    ASSERT_TRUE(tocando()) << "after " << controle;
  }
};

TEST_F(Player, PlaysTheChosenTrackWithItsNamesTimesAndTheDefaultVolume) {
  abre(1);
  EXPECT_EQ(p().contSom, 1);
  EXPECT_EQ(rotulo("textoAudio"), "b.mp3");
  EXPECT_EQ(rotulo("nomeLicao"), "Lição 1 - Inglês 7");
  EXPECT_EQ(rotulo("exibe"), raiz() + "modulo7/Lição 1/b.mp3");
  EXPECT_EQ(rotulo("tempoTotal"), "00:04");
  EXPECT_EQ(rotulo("tempoAtual"), "00:00");
  EXPECT_FLOAT_EQ(w().prefs().real("Volume"), 0.5f);  // unset reads 0, which becomes 0.5
  EXPECT_FLOAT_EQ(slider("SliderSom").value(), 0.5f);
  EXPECT_FLOAT_EQ(p().som->volume(), 0.5f);
  EXPECT_FLOAT_EQ(slider("SliderTempo").max(), 4.0f);
  ASSERT_TRUE(w().tap("btRepetir"));
  EXPECT_TRUE(p().repetir);
  EXPECT_EQ(imagem("btRepetir"), p().repetImg[1]);
  ASSERT_TRUE(w().tap("btRepetir"));
  EXPECT_FALSE(p().repetir);
  EXPECT_EQ(imagem("btRepetir"), p().repetImg[0]);
  ASSERT_TRUE(ate([&] { return slider("SliderTempo").value() > 0.2f; })) << "the seek bar follows the sound";
}

TEST_F(Player, NextAndPreviousWalkTheListAsTheFirstSecondDecides) {
  abre(2);
  struct Passo {
    const char* controle;
    bool depois_do_primeiro_segundo;
    int faixa;
  };
  const Passo passos[] = {
      {"next", false, 0},     // after the last track comes the first
      {"reverse", false, 0},  // the first never goes back further
      {"next", false, 1},
      {"reverse", false, 0},  // within the first second: the previous track
      {"next", false, 1},
      {"reverse", true, 1},   // later: the same track from its start
  };
  for (const Passo& passo : passos) {
    if (passo.depois_do_primeiro_segundo) {
      ASSERT_TRUE(ate([&] { return tempo() >= 1.05; }));
    } else {
      // Held within its first second, however long the machine takes to reach the tap.
      p().som->pause();
      ASSERT_TRUE(ate([&] { return p().som->pause_taken(); }));
      ASSERT_LT(tempo(), 1.0) << passo.controle;
    }
    toca_e_espera(passo.controle);
    EXPECT_EQ(p().contSom, passo.faixa) << passo.controle;
    EXPECT_EQ(rotulo("textoAudio"), kNomes[passo.faixa]) << passo.controle;
    EXPECT_LT(tempo(), 1.0) << passo.controle;
  }
}

TEST_F(Player, PauseHoldsTheSoundAndTheSeekBarUntilPlayAgain) {
  abre(0);
  ASSERT_TRUE(ate([&] { return tempo() > 0.3; }));
  ASSERT_TRUE(w().tap("btPlay"));
  ASSERT_TRUE(ate([&] { return p().som->pause_taken(); }));
  EXPECT_FALSE(p().som->playing());
  EXPECT_TRUE(p().pausado);
  EXPECT_TRUE(ativo("parado"));
  EXPECT_FALSE(ativo("animac"));
  EXPECT_EQ(imagem("btPlay"), p().playImg[1]);
  // From here the sound stands still (within the core's last correction of a few hundredths):
  // playing on, it would move by 0.2 s at least in 100 frames (each sleeps 2 ms or more).
  w().frame();
  const double parado_em = tempo();
  const float barra = slider("SliderTempo").value();
  quadros(100);
  EXPECT_NEAR(tempo(), parado_em, 0.05);
  EXPECT_NEAR(slider("SliderTempo").value(), barra, 0.05f);

  ASSERT_TRUE(w().tap("btPlay"));
  ASSERT_TRUE(ate([&] { return tempo() > parado_em + 0.2; }));
  EXPECT_FALSE(p().pausado);
  EXPECT_TRUE(ativo("animac"));
  EXPECT_FALSE(ativo("parado"));
  EXPECT_EQ(imagem("btPlay"), p().playImg[0]);
}

TEST_F(Player, TheSeekBarMovesTheSoundWhereItIsReleased) {
  abre(0);
  platform::Slider& barra = slider("SliderTempo");
  barra.on_press().raise();
  barra.set_value(2.5f);
  EXPECT_TRUE(p().arrastandoBolinha);
  ASSERT_TRUE(ate([&] { return tempo() >= 2.4; })) << "dragging moves the sound with the bar";
  barra.on_release().raise();
  EXPECT_FALSE(p().arrastandoBolinha);
  EXPECT_TRUE(ate([&] { return rotulo("tempoAtual") == "00:02"; })) << rotulo("tempoAtual");
  EXPECT_LT(tempo(), 3.9);
  EXPECT_EQ(p().contSom, 0);
}

TEST_F(Player, TheVolumePanelStepsByATenthWithinZeroAndOne) {
  abre(0);
  ASSERT_TRUE(w().tap("btVolume"));
  EXPECT_TRUE(ativo("pnVol"));
  EXPECT_FALSE(ativo("pnPlay"));
  EXPECT_EQ(imagem("btVolume"), p().volImg[1]);

  slider("SliderSom").set_value(0.05f);
  EXPECT_FLOAT_EQ(w().prefs().real("Volume"), 0.05f);
  ASSERT_TRUE(w().tap("baixar"));
  EXPECT_EQ(slider("SliderSom").value(), 0.0f);
  EXPECT_EQ(w().prefs().real("Volume"), 0.0f);
  EXPECT_EQ(p().som->volume(), 0.0f);
  ASSERT_TRUE(w().tap("aumentar"));
  EXPECT_FLOAT_EQ(w().prefs().real("Volume"), 0.1f);
  EXPECT_FLOAT_EQ(p().som->volume(), 0.1f);

  ASSERT_TRUE(w().tap("btVolume"));
  EXPECT_FALSE(ativo("pnVol"));
  EXPECT_TRUE(ativo("pnPlay"));
  EXPECT_EQ(imagem("btVolume"), p().volImg[0]);
}

TEST_F(Player, BackGoesToTheListItCameFrom) {
  const struct {
    const char* prova;
    const char* lista;
  } casos[] = {{"licao", "telaAudios"}, {"prova", "telaAudiosProva"}};
  for (const auto& c : casos) {
    lista_para_o_player(kSons, 0);
    w().prefs().set_string("prova", c.prova);
    w().load("player");
    w().frame();
    ASSERT_TRUE(w().tap("voltar")) << c.prova;
    w().frame();
    EXPECT_EQ(w().scene(), c.lista) << c.prova;
  }
}

TEST_F(Player, TheBookPictureWidensOnTheNarrowScreensAndOverlapsNothing) {
  const struct {
    const char* tela;
    float largura;
  } casos[] = {{"1024", 1.25f}, {"800", 1.6f}, {"1280", 1.0f}, {"", 1.0f}};
  auto cruzam = [](platform::Rect a, platform::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  for (const auto& c : casos) {
    lista_para_o_player(kSons, 0);
    w().prefs().set_string("screen", c.tela);
    w().load("player");
    w().frame();
    platform::Object& imagem = *w().find("imgLivro");
    EXPECT_FLOAT_EQ(imagem.local_scale().x, c.largura) << c.tela;
    EXPECT_FLOAT_EQ(imagem.local_scale().y, 1.0f) << c.tela;
    EXPECT_EQ(imagem.get<platform::Image>()->sprite(), "images/Imagens/capa7.png");
    const platform::Rect quadro = imagem.screen_rect();
    EXPECT_GE(quadro.x, 0.f) << c.tela;
    for (const char* vizinho : {"textoAudio", "exibe", "animac", "SliderTempo", "tempoAtual", "btRepetir"}) {
      platform::Rect r = w().find(vizinho)->screen_rect();
      if (std::string(vizinho) == "SliderTempo") r = {r.x - r.h / 2, r.y, r.w + r.h, r.h};  // the handle's overhang
      EXPECT_FALSE(cruzam(quadro, r)) << c.tela << ": the picture overlaps " << vizinho;
    }
  }
}

TEST_F(Player, TheSpectrumBarsJumpWithinTheirRangesAndTakeNoFinger) {
  lista_para_o_player(kSons, 0);
  w().load("player");
  w().frame();
  auto* espectro = player()->object().get<MusicSpectrumController>();
  ASSERT_TRUE(espectro);
  ASSERT_EQ(espectro->spectrumScrollbars.size(), 16u);
  std::vector<float> antes;
  for (Spectrum* s : espectro->spectrumScrollbars) {
    EXPECT_FALSE(s->scrollbar->interactable());
    antes.push_back(s->scrollbar->handle_size());
  }
  w().run_seconds(0.1);
  int mudaram = 0;
  for (std::size_t i = 0; i < antes.size(); ++i) {
    Spectrum* s = espectro->spectrumScrollbars[i];
    EXPECT_GE(s->size, s->minValue);
    EXPECT_LE(s->size, s->maxValue);
    EXPECT_NEAR(s->scrollbar->handle_size(), std::min(1.0f, s->size / (s->maxValue - s->minValue)), 1e-5f);
    mudaram += s->scrollbar->handle_size() != antes[i];
  }
  EXPECT_GT(mudaram, 8);
}

// Untimed: a track ends within a few frames.
class PlayerRapido : public MundoPlayer {
 protected:
  PlayerRapido() : MundoPlayer(untimed()) {}
  static platform::media::MediaOutput untimed() {
    platform::media::MediaOutput o = platform::media::MediaOutput::parse("null");
    o.untimed = true;
    return o;
  }
  void SetUp() override {
    MundoPlayer::SetUp();
    for (const char* nome : {"a.ogg", "b.mp3", "c.ogg"}) faixa(std::string("modulo7/Lição 1/") + nome);
  }
};

TEST_F(PlayerRapido, AtTheEndOfATrackTheNextFollowsOrWithRepeatTheSameAgain) {
  lista_para_o_player(kSons, 0);
  w().load("player");
  telaPlay& p = *player();
  ASSERT_TRUE(ate([&] { return p.contSom == 1; })) << "repeat off: the next track follows";
  ASSERT_TRUE(w().tap("btRepetir")) << "the buttons stay in reach while a track loads";
  EXPECT_TRUE(p.repetir);
  const int com_repeticao = p.contSom;
  int recomecos = 0;  // loads of a track after it was ready
  bool estava_pronta = false;
  ate([&] {
    bool pronta = p.som->ready();
    if (estava_pronta && !pronta) ++recomecos;
    estava_pronta = pronta;
    return recomecos >= 3;
  });
  EXPECT_GE(recomecos, 3) << "repeat on: the same track again and again; now ready " << p.som->ready()
                          << ", finished " << p.som->finished() << ", at " << p.som->position() << " of "
                          << p.som->length() << ", failed " << p.som->failed() << ", tasks " << p.running_tasks();
  EXPECT_EQ(p.contSom, com_repeticao);
}

class FalhasDoPlayer : public MundoPlayer {};

TEST_F(FalhasDoPlayer, ATrackThatCannotBeOpenedFallsBackToTheFirstAndTheFirstStops) {
  const struct {
    const char* sons;
    int clicado;
    bool toca_a_primeira;
  } casos[] = {
      {"a.ogg#quebrada.ogg#", 1, true},   // back to the first track, which plays
      {"quebrada.ogg#a.ogg#", 1, false},  // ... which cannot be opened either
      {"quebrada.ogg#a.ogg#", 0, false},  // the first itself
  };
  faixa("modulo7/Lição 1/a.ogg");
  arquivo("modulo7/Lição 1/quebrada.ogg", "isto não é um som");
  for (const auto& c : casos) {
    lista_para_o_player(c.sons, c.clicado);
    w().load("player");
    telaPlay& p = *player();
    if (c.toca_a_primeira) {
      ASSERT_TRUE(ate([&] { return p.som && p.som->playing(); })) << c.sons;
      EXPECT_EQ(p.contSom, 0);
      EXPECT_EQ(rotulo("textoAudio"), "a.ogg");
      EXPECT_TRUE(mensagens().empty());
      continue;
    }
    ASSERT_TRUE(ate([&] { return !mensagens().empty(); })) << c.sons;
    EXPECT_EQ(mensagens(), std::vector<std::string>{telaPlay::kFalhaAudio});
    // A stopped player shows: the play icon, no bars, no time or path of an earlier track.
    EXPECT_EQ(w().find("btPlay")->get<platform::Image>()->sprite(), p.playImg[1]) << c.sons;
    EXPECT_FALSE(ativo("animac")) << c.sons;
    EXPECT_FALSE(ativo("parado")) << c.sons;
    EXPECT_EQ(rotulo("tempoTotal"), "00:00") << c.sons;
    EXPECT_EQ(rotulo("exibe"), "") << c.sons;
    EXPECT_FALSE(ativo("Loading"));
    EXPECT_EQ(p.contSom, 0);
    // Nothing is left in flight that could try again.
    w().frame();
    EXPECT_EQ(p.running_tasks(), 0u) << c.sons;
    EXPECT_FALSE(p.som->ready()) << c.sons;
    EXPECT_EQ(mensagens().size(), 1u) << "no second try";
    ASSERT_TRUE(w().tap("BtnOk")) << c.sons;
    w().frame();
    ASSERT_TRUE(w().tap("btPlay")) << c.sons;  // play tries the first track once more
    ASSERT_TRUE(ate([&] { return !mensagens().empty(); })) << c.sons;
    ASSERT_TRUE(w().tap("BtnOk")) << c.sons;
    w().frame();
    ASSERT_TRUE(w().tap("voltar")) << c.sons;
    w().frame();
    EXPECT_EQ(w().scene(), "telaAudios") << c.sons;
  }
}

TEST_F(FalhasDoPlayer, NoPlayableFileOrNoFolderLeavesTheOverlayAndTheBackButtonWorks) {
  arquivo("modulo7/Lição 1/notas.txt");
  const struct {
    const char* licao;
  } casos[] = {{"Lição 1"}, {"Lição 9"}};
  for (const auto& c : casos) {
    lista_para_o_player("notas.txt#", 0);
    w().prefs().set_string("licaoClicada", c.licao);
    w().load("player");
    // The player starts nothing it could finish later: what shows now is what stays.
    w().frame();
    EXPECT_EQ(player()->running_tasks(), 0u) << c.licao;
    EXPECT_TRUE(ativo("Loading")) << c.licao;
    EXPECT_FALSE(player()->musica) << c.licao;
    EXPECT_TRUE(mensagens().empty()) << c.licao;
    ASSERT_TRUE(w().tap("voltar")) << c.licao;
    w().frame();
    EXPECT_EQ(w().scene(), "telaAudios") << c.licao;
  }
}

}  // namespace
}  // namespace player_teste
