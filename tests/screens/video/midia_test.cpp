// The media type: the opener's label, the video list asked for once per run, the popup's choice
// and how it closes, and the two widgets that follow the media type.

#include <filesystem>
#include <fstream>

#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "platform/scene/engine.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "screens/video/mundo_video.h"
#include "video/EscolhaTipoMidia.h"
#include "video/midia_widgets.h"
#include "world/loopback.h"

namespace video_teste {
namespace {

// Can replace the video list the school serves. The school lives as long as the suite, so the
// fixture keeps the first list it found and puts it back after the test.
class Midia : public MundoVideo {
 protected:
  // One frame starts the request, the wait ends once no request is running, and the last frame
  // lets the screen act on the answer. The wait's result is not checked, so a timeout shows up in
  // the expectations that follow.
  void abre(const std::string& cena = "telaLivrosVideo") {
    w().load(cena);
    w().frame();  // the opener starts its request
    w().run_until([&] { return !w().http().busy(); }, 10);
    w().frame();
  }
  std::string texto(const std::string& nome) { return w().find(nome)->get<platform::Label>()->text(); }
  // Serves this video list until the test ends.
  void lista_do_servidor(const std::string& corpo) {
    const std::string arquivo = escola().content() + "/modulov.txt";
    // Only the first call saves the file. A second call in the same test would otherwise take the
    // first replacement for the original.
    if (original_.empty()) {
      std::ifstream in(arquivo, std::ios::binary);
      original_.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(arquivo, std::ios::binary) << corpo;
  }
  void TearDown() override {
    // reinicia() comes through here too, so a list set before it is no longer served afterwards.
    if (!original_.empty()) std::ofstream(escola().content() + "/modulov.txt", std::ios::binary) << original_;
    MundoVideo::TearDown();
  }

 private:
  std::string original_;
};

TEST_F(Midia, AListaDeVideosVemUmaVezPorExecucaoComAsLinhasComoChegam) {
  lista_do_servidor("http://v/modulov1.zip\r\n\r\nhttp://v/modulov3.zip\n");
  abre();
  EXPECT_EQ(texto("TextoTroca"), "Áudio");
  EXPECT_EQ(w().prefs().string("LivrosLista"), "http://v/modulov1.zip\r\n\r\nhttp://v/modulov3.zip\n");
  // The split is on the line feed alone: each carriage return stays, the blank line becomes "\r",
  // and the final line feed leaves an empty last entry, four in all.
  EXPECT_EQ(Estaticos::LivrosVideo(),
            (std::vector<std::string>{"http://v/modulov1.zip\r", "\r", "http://v/modulov3.zip", ""}));

  // Later screens of the run do not ask again.
  lista_do_servidor("outra\n");
  // There is no reinicia() before this second opening, so the static state carries over and it
  // counts as the same run. A new request would replace the saved list with "outra\n".
  Estaticos::SetTIPOdeMIDIA(Estaticos::VIDEO);
  abre();
  EXPECT_EQ(texto("TextoTroca"), "Vídeo");
  EXPECT_EQ(w().prefs().string("LivrosLista"), "http://v/modulov1.zip\r\n\r\nhttp://v/modulov3.zip\n");
}

TEST_F(Midia, UmaListaQueNaoChegaDeixaAGuardada) {
  // The first case is a fault handed to the school; "rede" is only this test's mark for cutting
  // the network.
  for (const char* falha : {"modulov:status:500", "rede"}) {
    SCOPED_TRACE(falha);
    // The reset comes first because it builds a new player and clears the school's faults; a saved
    // list or fault set earlier would be lost.
    reinicia();
    w().prefs().set_string("LivrosLista", "guardada\n");
    if (std::string(falha) == "rede")
      test_support::without_network(w());
    else
      escola().set_fault(falha);
    abre();
    EXPECT_EQ(w().prefs().string("LivrosLista"), "guardada\n");
    // The flag is set even when the request fails.
    EXPECT_TRUE(Estaticos::AbriuEscolha());
  }
}

TEST_F(Midia, EscolherVideoRecarregaATelaEAudioVaiParaAEstante) {
  abre();
  ASSERT_TRUE(w().tap("Troca"));
  ASSERT_TRUE(w().find("EscolhaTipoMidia"));
  // Audio is the current type: its button carries the first picture.
  EXPECT_EQ(w().find("Escolheu0")->get<platform::Image>()->sprite(), "images/midia/escolhido.png");
  EXPECT_EQ(w().find("Escolheu1")->get<platform::Image>()->sprite(), "images/midia/outro.png");
  w().find("Mostradenovo")->get<platform::Toggle>()->set_on(false);
  // Choosing video reloads the scene already open, so its name cannot show the change; only the
  // load counter can.
  const auto cargas = w().engine().scenes().loads_done();
  ASSERT_TRUE(w().tap("Escolheu1"));
  w().frame();
  EXPECT_GT(w().engine().scenes().loads_done(), cargas);
  EXPECT_EQ(w().scene(), "telaLivrosVideo");
  EXPECT_EQ(Estaticos::TIPOdeMIDIA(), Estaticos::VIDEO);
  EXPECT_TRUE(ControlePlayer::Video);
  EXPECT_EQ(w().prefs().integer("Midia"), 1);
  // The toggle switched off above is saved as 0 along with the choice. The second popup's toggle
  // is left alone, and its choice saves 1 again.
  EXPECT_EQ(w().prefs().integer("MostraMidia"), 0);

  ASSERT_TRUE(w().tap("Troca"));
  // Video is now the current type, so the chosen picture has moved to the second button.
  EXPECT_EQ(w().find("Escolheu1")->get<platform::Image>()->sprite(), "images/midia/escolhido.png");
  ASSERT_TRUE(w().tap("Escolheu0"));
  w().frame();
  EXPECT_EQ(w().scene(), "telaLivros");
  EXPECT_EQ(w().prefs().integer("Midia"), 0);
  EXPECT_EQ(w().prefs().integer("MostraMidia"), 1);
  EXPECT_FALSE(ControlePlayer::Video);
}

TEST_F(Midia, OPopupFechaPeloBotaoEPeloVoltar) {
  abre();
  ASSERT_TRUE(w().tap("Troca"));
  ASSERT_TRUE(w().tap("Fechar"));
  w().frame();
  EXPECT_FALSE(w().find("EscolhaTipoMidia"));
  ASSERT_TRUE(w().tap("Troca"));
  w().frame();
  // The popup has to take the back action before the screen does: it goes away and the scene stays
  // the same.
  EXPECT_TRUE(platform::offer_back_action());
  w().frame();
  EXPECT_FALSE(w().find("EscolhaTipoMidia"));
  EXPECT_EQ(w().scene(), "telaLivrosVideo");
}

TEST_F(Midia, WidgetsQueSeguemOTipoDeMidia) {
  for (int tipo : {Estaticos::AUDIO, Estaticos::VIDEO}) {
    SCOPED_TRACE(tipo);
    reinicia();
    // Set after reinicia(), which resets the static state, and before the widgets are added, so
    // they start with this type.
    Estaticos::SetTIPOdeMIDIA(tipo);
    abre();
    platform::Object& canvas = *w().find("Canvas");
    platform::Object& rotulo = canvas.add_child("Rotulo");
    rotulo.add<platform::Label>();
    auto& troca = rotulo.add<TrocaImgPorMidia>();
    // Entry 0 is for audio and entry 1 for video, in both lists.
    troca.Cores = {"#ff0000", "#0000ff"};
    troca.Textos = {"Áudio", "Vídeo"};
    for (int destroi : {0, 1}) {
      platform::Object& o = canvas.add_child("Some" + std::to_string(destroi));
      // Some0 gets 0 and Some1 gets 7. The checks below expect 0 to destroy on audio and 7 to
      // destroy on video, so a value other than 0 need not be exactly 1 to mean video.
      o.add<DestroyPorMidia>().DestroiSeFor = destroi == 0 ? 0 : 7;
    }
    w().frame();
    w().frame();
    const auto* l = rotulo.get<platform::Label>();
    EXPECT_EQ(l->text(), tipo == Estaticos::VIDEO ? "Vídeo" : "Áudio");
    EXPECT_EQ(l->color(), tipo == Estaticos::VIDEO ? platform::Color::rgb255(0, 0, 255) : platform::Color::rgb255(255, 0, 0));
    // Each side is a bool: the object must be gone for one type and still there for the other.
    EXPECT_EQ(w().find("Some0") == nullptr, tipo == Estaticos::AUDIO);
    EXPECT_EQ(w().find("Some1") == nullptr, tipo == Estaticos::VIDEO);

    // The download screen says what it downloads.
    abre("download");
    EXPECT_EQ(texto("Topo/Titulo"), tipo == Estaticos::VIDEO ? "Baixar vídeos" : "Baixar livros");
  }
}

}  // namespace
}  // namespace video_teste
