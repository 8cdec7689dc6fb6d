// The player for learners, on real tracks through libmpv: the tempo with the pitch kept, the A-B
// loop and the place a track was left. What the player played is judged in libmpv's PCM output
// (untimed: it writes as fast as it decodes), by its samples, never by the clock.

#include <cmath>
#include <filesystem>

#include "core/chaves.h"
#include "library/posicoes.h"
#include "library/telaPlay.h"
#include "platform/media/audio_player.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "screens/library_player/mundo_player.h"
#include "screens/library_player/som_pcm.h"

namespace player_teste {
namespace {

namespace fs = std::filesystem;

const std::string kLicao = "modulo7/Lição 1/";

// Drags the seek bar to `segundos` and lets go, as a finger does.
void arrasta(platform::Slider& barra, float segundos) {
  barra.on_press().raise();
  barra.set_value(segundos);
  barra.on_release().raise();
}

class Aprendiz : public MundoPlayer {
 protected:
  telaPlay& p() { return *player(); }
  bool tocando() {
    return ate([&] { return player() && p().som && p().som->playing() && !ativo("Loading"); });
  }
  platform::Slider& barra() { return *w().find("SliderTempo")->get<platform::Slider>(); }
  void pausa() {
    ASSERT_TRUE(w().tap("btPlay"));
    ASSERT_TRUE(ate([&] { return p().som->pause_taken(); }));
  }
};

TEST_F(Aprendiz, TheSpeedControlStepsThroughItsSpeedsAndIsKeptForTheNextLaunch) {
  faixa(kLicao + "a.ogg");
  lista_para_o_player("a.ogg#", 0);
  w().load("player");
  ASSERT_TRUE(tocando());
  EXPECT_EQ(rotulo("btVelocidade"), "1x");  // never chosen: 1
  EXPECT_EQ(p().som->speed(), 1.0);
  const struct {
    const char* rotulo;
    float velocidade;
  } passos[] = {{"1,25x", 1.25f}, {"1,5x", 1.5f}, {"2x", 2.f}, {"0,5x", 0.5f}, {"0,75x", 0.75f}, {"1x", 1.f}, {"1,25x", 1.25f}};
  for (const auto& passo : passos) {
    ASSERT_TRUE(w().tap("btVelocidade"));
    EXPECT_EQ(rotulo("btVelocidade"), passo.rotulo);
    EXPECT_FLOAT_EQ(static_cast<float>(p().som->speed()), passo.velocidade);
    EXPECT_FLOAT_EQ(w().prefs().real(chaves::velocidadeAudio), passo.velocidade);
  }
  EXPECT_EQ(rotulo("tempoTotal"), "00:04") << "times stay in media time";

  w().prefs().set_real(chaves::velocidadeAudio, 2.f);
  w().load("player");  // the next visit, as after a new launch
  ASSERT_TRUE(tocando());
  EXPECT_EQ(rotulo("btVelocidade"), "2x");
  EXPECT_EQ(p().som->speed(), 2.0);
}

// Leaving a long track keeps its place; opening it again from its list goes on there, with "Do
// início" to start over. The next track and the previous one start at 0 as they always did.
TEST_F(Aprendiz, ALongTrackOpenedAgainFromItsListGoesOnWhereItWasLeft) {
  faixa_de(kLicao + "longa.ogg", "sine=frequency=440:duration=90");
  faixa_de(kLicao + "outra.ogg", "sine=frequency=440:duration=90");
  lista_para_o_player("longa.ogg#outra.ogg#", 0);
  w().prefs().set_string(chaves::posicoesAudios, "30.0\t" + raiz() + kLicao + "outra.ogg\n");
  w().load("player");
  ASSERT_TRUE(tocando());
  EXPECT_LT(p().som->position(), 1.0) << "never left: from the start";
  pausa();
  arrasta(barra(), 40);
  ASSERT_TRUE(ate([&] { return std::abs(p().som->position() - 40) < 0.5; }));
  ASSERT_TRUE(w().tap("voltar"));
  w().frame();
  ASSERT_EQ(w().scene(), "telaAudios");
  auto guardada = library::posicao_guardada(w().prefs().string(chaves::posicoesAudios), raiz() + kLicao + "longa.ogg");
  ASSERT_TRUE(guardada);
  EXPECT_NEAR(*guardada, 40, 1);

  ASSERT_TRUE(ate([&] { return w().find("longa.ogg") && !ativo("Loading"); }));
  ASSERT_TRUE(w().tap("longa.ogg"));
  ASSERT_TRUE(ate([&] { return w().scene() == "player" && player() && p().som && p().som->playing(); }));
  EXPECT_NEAR(p().som->position(), 40, 1);
  EXPECT_TRUE(ativo("doInicio"));
  ASSERT_TRUE(w().tap("doInicio"));
  ASSERT_TRUE(ate([&] { return p().som->position() < 1; }));
  EXPECT_FALSE(ativo("doInicio"));

  ASSERT_TRUE(w().tap("next"));
  ASSERT_TRUE(tocando());
  EXPECT_EQ(rotulo("textoAudio"), "outra.ogg");
  EXPECT_LT(p().som->position(), 1.0) << "the next track starts at 0, whatever it kept";
  EXPECT_FALSE(ativo("doInicio"));
}

// Untimed PCM output: each load writes a file of its own, complete once the next load has begun.
class AprendizPcm : public MundoPlayer {
 protected:
  AprendizPcm() : MundoPlayer(saida()) {}
  static platform::media::MediaOutput saida() {
    auto o = platform::media::MediaOutput::parse("pcm:" + pasta_do_processo() + "/aprendiz.wav");
    o.untimed = true;
    return o;
  }
  telaPlay& p() { return *player(); }
  // The file the current load writes, once the player has moved on to a later load.
  som_pcm::Pcm completo(const std::string& arquivo) {
    EXPECT_TRUE(ate([&] { return p().som->output_file() != arquivo && p().som->ready(); })) << arquivo;
    std::optional<som_pcm::Pcm> pcm = som_pcm::le_wav(arquivo);
    EXPECT_TRUE(pcm) << arquivo;
    return pcm.value_or(som_pcm::Pcm{});
  }
};

// The player seeks its track to the bar's value (0) once it plays, as it always did; the untimed
// output has by then written a little from the start, which it plays again. So the length is
// judged on a sweep, by the stretch that plays the track through to its end, and the pitch on a
// tone, by its frequency.
TEST_F(AprendizPcm, AtOneAndAHalfATenSecondTrackLastsTwoThirdsAsLongAtTheSamePitch) {
  const som_pcm::Varredura v{300, 100, 10};
  faixa_de(kLicao + "varredura.ogg", v.lavfi());
  faixa_de(kLicao + "tom.ogg", "sine=frequency=440:duration=10");
  w().prefs().set_real(chaves::velocidadeAudio, 1.5f);
  lista_para_o_player("varredura.ogg#tom.ogg#", 0);
  w().load("player");
  ASSERT_TRUE(ate([&] { return player() && p().som; }));
  const std::string primeira = p().som->output_file();
  std::vector<som_pcm::Janela> js = som_pcm::janelas(completo(primeira), v);  // on to the tone
  const std::string segunda = p().som->output_file();
  ASSERT_FALSE(js.empty());
  const double inicio = som_pcm::inicio_do_ultimo_trecho(js, 1.5);
  EXPECT_NEAR(inicio, 0, 0.1) << "one stretch at 1.5 plays the whole track";
  EXPECT_NEAR(js.back().midia, v.duracao, 0.1);
  const double saida = (v.duracao - inicio) / 1.5;  // its output time, from its straight line
  EXPECT_NEAR(saida, 10 / 1.5, 0.02 * 10 / 1.5);

  som_pcm::Pcm tom = completo(segunda);
  EXPECT_NEAR(som_pcm::frequencia(tom), 440, 0.02 * 440) << "the pitch is kept";
}

TEST_F(AprendizPcm, ABLoopsFromBToAWithoutAGapUntilNextClearsIt) {
  const som_pcm::Varredura v;
  faixa_de(kLicao + "varredura.ogg", v.lavfi());
  faixa_de(kLicao + "depois.ogg", v.lavfi());
  lista_para_o_player("varredura.ogg#depois.ogg#", 0);
  w().load("player");
  ASSERT_TRUE(ate([&] { return player() && p().som && p().som->ready(); }));
  // Held at once (the untimed output runs through seconds of the track per millisecond), so
  // that A and B land where the bar puts them.
  p().playPause();
  ASSERT_TRUE(ate([&] { return p().som->pause_taken(); }));
  const std::string primeira = p().som->output_file();  // the load the hold met
  platform::Slider& barra = *w().find("SliderTempo")->get<platform::Slider>();
  arrasta(barra, 2);
  ASSERT_TRUE(w().tap("btAB"));
  EXPECT_EQ(rotulo("btAB"), telaPlay::kABMarcaB);
  EXPECT_TRUE(ativo("marcaA"));
  arrasta(barra, 4);
  ASSERT_TRUE(w().tap("btAB"));
  EXPECT_EQ(rotulo("btAB"), telaPlay::kABLimpa);
  EXPECT_TRUE(ativo("marcaB"));
  ASSERT_TRUE(p().som->looping());
  const double a = p().som->loop_start(), b = p().som->loop_end();
  EXPECT_NEAR(a, 2, 0.25);
  EXPECT_NEAR(b, 4, 0.25);
  EXPECT_LT(w().find("marcaA")->screen_rect().x, w().find("marcaB")->screen_rect().x);
  // Standing at B, the loop starts from A (played on from B, libmpv would end the track).
  EXPECT_NEAR(p().som->position(), a, 0.05);
  EXPECT_NEAR(barra.value(), a, 0.05);

  // On until the output holds four returns from B to A, then next. Its size alone says nothing:
  // what it wrote before the hold, seconds of the track on a loaded machine, reaches the file
  // only later.
  const auto voltas_escritas = [&] {
    const std::optional<som_pcm::Pcm> parcial = som_pcm::le_wav(primeira);
    if (!parcial) return std::size_t{0};
    return som_pcm::costuras_de_volta(som_pcm::trechos(som_pcm::janelas(*parcial, v), 1), a, b).size();
  };
  ASSERT_TRUE(w().tap("btPlay"));
  EXPECT_TRUE(ate([&] { return voltas_escritas() >= 4; })) << "four returns from B to A";  // what they are: below
  ASSERT_TRUE(w().tap("next"));
  EXPECT_FALSE(p().som->looping());
  EXPECT_EQ(rotulo("btAB"), telaPlay::kABLivre);
  EXPECT_FALSE(ativo("marcaA"));
  EXPECT_FALSE(ativo("marcaB"));

  som_pcm::Pcm laco = completo(primeira);
  const std::vector<som_pcm::Trecho> voltas = som_pcm::trechos(som_pcm::janelas(laco, v), 1);
  std::vector<som_pcm::Costura> costuras = som_pcm::costuras_de_volta(voltas, a, b);
  EXPECT_GE(costuras.size(), 4u) << "the stretch from A to B plays again and again; A " << a << ", B " << b
                                 << ", stretches:\n"
                                 << som_pcm::descreve(voltas);
  for (const som_pcm::Costura& c : costuras) EXPECT_LE(std::abs(c.erro), 0.050) << "audio missing or repeated at B";

  const std::string segunda = p().som->output_file();
  std::vector<som_pcm::Trecho> seguinte = som_pcm::trechos(som_pcm::janelas(completo(segunda), v), 1);
  ASSERT_FALSE(seguinte.empty());
  EXPECT_TRUE(som_pcm::costuras_de_volta(seguinte, a, b).empty()) << "the next track does not loop";
  EXPECT_NEAR(seguinte.back().midia_fim, v.duracao, 0.1) << "it plays on to its end";
}

}  // namespace
}  // namespace player_teste
