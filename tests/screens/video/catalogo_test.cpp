// The video catalogue "telaVideos" on the project's designs, against the tiny school over
// loopback: its three levels and back, the download of one video into the video folder tree
// with its record, the player on top, the coordinator asked once per run, and what failures
// leave behind.

#include <filesystem>
#include <fstream>

#include "core/ControleInfos.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "platform/scene/engine.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "screens/video/mundo_video.h"
#include "video/DownloadVideo.h"

namespace video_teste {
namespace {

namespace fs = std::filesystem;
using Rotulos = std::vector<std::string>;

const std::string kFalha = "Erro ao realiazar o download, por favor tente novamente.";

class Catalogo : public MundoVideo {
 protected:
  bool player_aberto() { return w().loaded("CenaVideo"); }
  // Escape closes the player as its close button does, while it still prepares the video too.
  void fecha_player() {
    ASSERT_TRUE(platform::offer_back_action());
    w().frame();
    ASSERT_FALSE(player_aberto());
  }
  void fecha_mensagem() {
    ASSERT_TRUE(w().tap("BtnOk"));
    w().frame();
  }
  std::string video(const std::string& relativo) { return raiz_video() + "Inglês 1/" + relativo; }
};

TEST_F(Catalogo, TresNiveisEVoltarNivelANivel) {
  abre_catalogo();
  EXPECT_EQ(ControleInfos::TituloLivroVideo, "Inglês 1");
  EXPECT_EQ(ControleInfos::CaminhoVideo, "ingles1/");
  EXPECT_EQ(w().find("TxtTitulo")->get<platform::Label>()->text(), "Inglês 1");
  EXPECT_EQ(rotulos(), (Rotulos{"Boas-vindas.mp4", "Módulo 1", "Módulo 2"}));
  EXPECT_TRUE(DownloadVideo::ListaVideoLesson.empty());

  ASSERT_TRUE(toca("Módulo 1"));
  EXPECT_EQ(rotulos(), (Rotulos{"Aula 1.mp4", "Aula 2.mp4", "Extras"}));
  EXPECT_EQ(ControleInfos::StrPastaLegenda, "Módulo 1");
  ASSERT_EQ(DownloadVideo::ListaVideoLesson.size(), 2u);
  EXPECT_EQ(DownloadVideo::ListaVideoLesson[1].StrVideo, "Aula 2.mp4");
  EXPECT_EQ(DownloadVideo::ListaVideoLesson[1].Btn.get(), botao("Aula 2.mp4"));
  EXPECT_TRUE(marcador_visivel("Aula 1.mp4"));

  platform::Object* aula1 = botao("Aula 1.mp4");
  ASSERT_TRUE(toca("Extras"));
  EXPECT_EQ(rotulos(), (Rotulos{"Extra 1.mp4"}));
  EXPECT_EQ(ControleInfos::StrPastaVideo, "Extras");
  // The kept buttons of the level left behind read as absent, not as dangling objects.
  w().frame();
  ASSERT_EQ(DownloadVideo::ListaVideoLesson.size(), 1u);
  EXPECT_NE(DownloadVideo::ListaVideoLesson[0].Btn.get(), aula1);

  ASSERT_TRUE(w().tap("Voltar"));
  EXPECT_EQ(ControleInfos::StrPastaVideo, "");
  EXPECT_EQ(rotulos(), (Rotulos{"Aula 1.mp4", "Aula 2.mp4", "Extras"}));
  ASSERT_TRUE(w().tap("Voltar"));
  EXPECT_EQ(ControleInfos::StrPastaLegenda, "");
  EXPECT_EQ(rotulos(), (Rotulos{"Boas-vindas.mp4", "Módulo 1", "Módulo 2"}));
  // Level 1 leaves the list of the last video level as it was.
  EXPECT_EQ(DownloadVideo::ListaVideoLesson.size(), 2u);
  ASSERT_TRUE(w().tap("Voltar"));
  w().frame();
  EXPECT_EQ(w().scene(), "download");
}

TEST_F(Catalogo, UmVideoBaixaNaPastaDoModuloERegistraUmaVez) {
  ControleInfos::DigitouSenha = true;
  abre_catalogo();
  ASSERT_TRUE(toca("Módulo 1"));
  ASSERT_TRUE(toca("Aula 1.mp4"));
  ASSERT_TRUE(espera_download());
  ASSERT_TRUE(w().run_until([&] { return player_aberto(); }, 5));
  EXPECT_EQ(w().scene(), "telaVideos");
  EXPECT_TRUE(fs::is_regular_file(video("Módulo 1/Aula 1.mp4")));
  EXPECT_FALSE(fs::exists(video("Módulo 1/Aula 1.mp4.parcial")));
  const std::vector<InfosDownload> esperado{{"1", "Aula 1.mp4", "Módulo 1", video("Módulo 1/Aula 1.mp4")}};
  EXPECT_EQ(registros_salvos(), esperado);
  EXPECT_EQ(ControleInfos::StrVideo, "Aula 1.mp4");

  fecha_player();
  EXPECT_EQ(rotulos(), (Rotulos{"Aula 1.mp4", "Aula 2.mp4", "Extras"}));
  EXPECT_FALSE(marcador_visivel("Aula 1.mp4"));
  // A second tap plays the file on the device: no new transfer, no new record.
  ASSERT_TRUE(toca("Aula 1.mp4"));
  ASSERT_TRUE(player_aberto()) << "at once: the loading overlay now is the player's own";
  EXPECT_EQ(registros_salvos(), esperado);
}

TEST_F(Catalogo, APastaDeConteudoEntraNoEnderecoENaoNoAparelho) {
  ControleInfos::DigitouSenha = true;
  abre_catalogo();
  ASSERT_TRUE(toca("Módulo 1"));
  ASSERT_TRUE(toca("Extras"));
  ASSERT_TRUE(toca("Extra 1.mp4"));
  ASSERT_TRUE(espera_download());
  EXPECT_EQ(mensagem(), "");
  EXPECT_TRUE(fs::is_regular_file(video("Módulo 1/Extra 1.mp4")));
  EXPECT_FALSE(fs::exists(video("Módulo 1/Extras")));
  fecha_player();

  // Back from level 3 clears the content folder: the level-2 video's address has none (the
  // server has "Aula 2.mp4" only directly below "Módulo 1").
  ASSERT_TRUE(w().tap("Voltar"));
  ASSERT_TRUE(toca("Aula 2.mp4"));
  ASSERT_TRUE(espera_download());
  EXPECT_EQ(mensagem(), "");
  EXPECT_TRUE(fs::is_regular_file(video("Módulo 1/Aula 2.mp4")));
  EXPECT_EQ(registros_salvos().size(), 2u);
}

TEST_F(Catalogo, ModuloDeUmVideoSoBaixaSemBotaoEAbreOPlayer) {
  ControleInfos::DigitouSenha = true;
  abre_catalogo();
  ASSERT_TRUE(toca("Boas-vindas.mp4"));
  ASSERT_TRUE(espera_download());
  ASSERT_TRUE(w().run_until([&] { return player_aberto(); }, 5));
  EXPECT_TRUE(fs::is_regular_file(video("Boas-vindas.mp4")));
  const std::vector<InfosDownload> esperado{{"1", "Boas-vindas.mp4", "", video("Boas-vindas.mp4")}};
  EXPECT_EQ(registros_salvos(), esperado);
}

TEST_F(Catalogo, VideoJaBaixadoAbreSemCoordenadorEMarcadorSegueNomeEModulo) {
  grava_registros({{"1", "Aula 1.mp4", "Módulo 1", "/em/algum/lugar.mp4"},
                   {"2", "Aula 2.mp4", "Módulo 1", "/outro/livro.mp4"},
                   {"1", "Aula 3.mp4", "Outro módulo", "/outro/modulo.mp4"}});
  abre_catalogo();
  ASSERT_TRUE(toca("Módulo 1"));
  EXPECT_FALSE(marcador_visivel("Aula 1.mp4"));
  EXPECT_FALSE(marcador_visivel("Aula 2.mp4"));  // another book's record with the same name and module
  ASSERT_TRUE(toca("Aula 1.mp4"));
  ASSERT_TRUE(w().run_until([&] { return player_aberto(); }, 2));
  EXPECT_FALSE(w().loaded("telaSenhaLoginVideo"));
  fecha_player();

  // Book 2's record does not make book 1's video downloaded: the coordinator is asked.
  ASSERT_TRUE(toca("Aula 2.mp4"));
  ASSERT_TRUE(w().run_until([&] { return w().loaded("telaSenhaLoginVideo"); }, 2));
  EXPECT_FALSE(player_aberto());
  ASSERT_TRUE(toca("Módulo 2") == false);  // the catalogue is under the login, not replaced
  EXPECT_EQ(w().scene(), "telaVideos");
}

TEST_F(Catalogo, CoordenadorConfirmaUmaVezPorExecucao) {
  abre_catalogo();
  ASSERT_TRUE(toca("Módulo 1"));
  ASSERT_TRUE(toca("Aula 1.mp4"));
  ASSERT_TRUE(w().run_until([&] { return w().loaded("telaSenhaLoginVideo"); }, 2));
  w().frame();
  w().find("Usuario")->get<platform::InputField>()->set_text(school_fixture::kCoordenador.user);
  w().find("Senha")->get<platform::InputField>()->set_text(school_fixture::kCoordenador.password);
  // Held mid-transfer: the download's overlay outlives the login it started from.
  escola().set_fault("video:stall:2000");
  ASSERT_TRUE(w().tap("BTOK"));
  auto* catalogo = w().engine().find_component<DownloadVideo>();
  ASSERT_TRUE(w().run_until([&] { return !w().loaded("telaSenhaLoginVideo") && catalogo->baixando; }, 30));
  w().frame();
  platform::Object* overlay = w().engine().find("CanvasLoading");
  EXPECT_TRUE(overlay && overlay->active_in_hierarchy()) << "the download runs with no overlay";
  escola().clear_faults();
  ASSERT_TRUE(w().run_until([&] { return player_aberto(); }, 60));
  EXPECT_TRUE(ControleInfos::DigitouSenha);
  EXPECT_TRUE(fs::is_regular_file(video("Módulo 1/Aula 1.mp4")));
  fecha_player();

  ASSERT_TRUE(toca("Aula 2.mp4"));
  EXPECT_FALSE(w().loaded("telaSenhaLoginVideo"));
  ASSERT_TRUE(espera_download());
  EXPECT_TRUE(fs::is_regular_file(video("Módulo 1/Aula 2.mp4")));
}

// Each fault of the video server ends on the catalogue with the message, no record and no file,
// the marker and the button back; the same video downloads once the server is well again.
TEST_F(Catalogo, FalhasDoServidorTerminamNoCatalogo) {
  for (const char* falha : {"video:status:404", "video:reset:2000", "video:stall:2000"}) {
    SCOPED_TRACE(falha);
    reinicia();
    ControleInfos::DigitouSenha = true;
    abre_catalogo();
    ASSERT_TRUE(toca("Módulo 1"));
    escola().set_fault(falha);
    ASSERT_TRUE(toca("Aula 1.mp4"));
    ASSERT_TRUE(espera_download());
    EXPECT_EQ(mensagem(), kFalha);
    EXPECT_TRUE(registros_salvos().empty());
    EXPECT_FALSE(fs::exists(video("Módulo 1/Aula 1.mp4")));
    EXPECT_FALSE(fs::exists(video("Módulo 1/Aula 1.mp4.parcial")));
    EXPECT_TRUE(marcador_visivel("Aula 1.mp4"));
    EXPECT_TRUE(botao("Aula 1.mp4")->get<platform::Button>()->interactable());
    EXPECT_FALSE(player_aberto());

    escola().clear_faults();
    fecha_mensagem();
    ASSERT_TRUE(toca("Aula 1.mp4"));
    ASSERT_TRUE(espera_download());
    EXPECT_TRUE(w().run_until([&] { return player_aberto(); }, 5));
    EXPECT_EQ(registros_salvos().size(), 1u);
  }
}

TEST_F(Catalogo, FalhaSemBotaoMostraAMensagemENaoAbreOPlayer) {
  ControleInfos::DigitouSenha = true;
  abre_catalogo();
  escola().set_fault("video:status:404");
  ASSERT_TRUE(toca("Boas-vindas.mp4"));
  ASSERT_TRUE(espera_download());
  EXPECT_EQ(mensagem(), kFalha);
  w().run_seconds(0.5);
  EXPECT_FALSE(player_aberto());
  EXPECT_TRUE(registros_salvos().empty());
}

// A broken catalogue builds what it can, shows the message instead of loading for ever, and
// back still leaves the screen.
TEST_F(Catalogo, CatalogoDefeituosoMostraAMensagem) {
  const std::string sem_titulo = R"({"data":[{"CaminhoRaiz":"x/","Livro":"Livro X","Modulo":[
      {"Titulo":"M1","Conteudo":[]},{"Conteudo":[]},{"Titulo":"M3","Conteudo":[]}]}]})";
  const std::string sem_video = R"({"data":[{"CaminhoRaiz":"x/","Livro":"Livro X","Modulo":[
      {"Titulo":"M1","Conteudo":[{"Pasta":"","Videos":[{"Video":"a.mp4"},{"Nome":"b.mp4"}]}]}]}]})";
  struct Caso {
    const char* nome;
    const char* id;
    std::string json;
    Rotulos nivel1;
  };
  for (const Caso& caso : std::vector<Caso>{{"sem arquivo", "9", "", {}},
                                            {"não é JSON", "5", "{\"data\": [", {}},
                                            {"sem Livro", "5", R"({"data":[{"CaminhoRaiz":"x/","Modulo":[]}]})", {}},
                                            {"módulo sem título", "5", sem_titulo, {"M1"}},
                                            {"número como texto", "5",
                                             R"({"data":[{"CaminhoRaiz":"x/","Livro":7,"Modulo":[{"Titulo":12,"Conteudo":[]}]}]})",
                                             {"12"}}}) {
    SCOPED_TRACE(caso.nome);
    reinicia();
    if (!caso.json.empty()) catalogo(caso.id, caso.json);
    abre_catalogo(caso.id);
    EXPECT_EQ(rotulos(), caso.nivel1);
    const bool inteiro = std::string(caso.nome) == "número como texto";
    EXPECT_EQ(mensagem(), inteiro ? "" : DownloadVideo::kMsgCatalogo);
    if (!inteiro) fecha_mensagem();
    ASSERT_TRUE(w().tap("Voltar"));
    w().frame();
    EXPECT_EQ(w().scene(), "download");
  }

  // A video without its name stops the level there: the ones before it stay.
  reinicia();
  catalogo("5", sem_video);
  abre_catalogo("5");
  EXPECT_EQ(mensagem(), "");
  ASSERT_TRUE(toca("M1"));
  EXPECT_EQ(rotulos(), (Rotulos{"a.mp4"}));
  EXPECT_EQ(mensagem(), DownloadVideo::kMsgCatalogo);
}

// Catalogue texts that would leave their folder are refused before any request. (Texts as
// JSON writes them: "\\\\" is one backslash.)
TEST_F(Catalogo, NomesQueSairiamDaPastaSaoRecusados) {
  struct Caso {
    const char* livro;
    const char* titulo;
    const char* pasta;
    const char* video;
  };
  for (const Caso& c : std::vector<Caso>{{"Inglês 1", "Módulo 1", "", "../../fora.mp4"},
                                         {"..", "Módulo 1", "", "Aula 1.mp4"},
                                         {"Inglês 1", "a/../..", "", "Aula 1.mp4"},
                                         {"Inglês 1", "Módulo 1", "..", "Aula 1.mp4"},
                                         {"Inglês 1", "Módulo 1", "", R"(x\\..\\fora.mp4)"}}) {
    SCOPED_TRACE(std::string(c.livro) + " | " + c.titulo + " | " + c.pasta + " | " + c.video);
    reinicia();
    ControleInfos::DigitouSenha = true;
    catalogo("1", std::string(R"({"data":[{"CaminhoRaiz":"ingles1/","Livro":")") + c.livro +
                      R"(","Modulo":[{"Titulo":")" + c.titulo + R"(","Conteudo":[{"Pasta":")" + c.pasta +
                      R"(","Videos":[{"Video":")" + c.video + R"("}]}]}]}]})");
    abre_catalogo();
    for (int nivel = 0; nivel < 3 && botoes().size() == 1 && !botoes()[0]->child(DownloadVideo::kMarcador); ++nivel)
      ASSERT_TRUE(w().tap(botoes()[0]));
    ASSERT_EQ(botoes().size(), 1u);
    ASSERT_TRUE(w().tap(botoes()[0]));
    ASSERT_TRUE(espera_download());
    EXPECT_EQ(mensagem(), kFalha);
    EXPECT_TRUE(registros_salvos().empty());
    EXPECT_FALSE(fs::exists(w().root() + "/fora.mp4"));
    EXPECT_FALSE(fs::exists(raiz_video()));
  }
}

TEST_F(Catalogo, RaizOnlineERaizVazia) {
  ControleInfos::DigitouSenha = true;
  const std::string online = w().data_dir() + "/Online/";
  w().prefs().set_string("CaminhoEscolhido", online);
  abre_catalogo();
  ASSERT_TRUE(toca("Módulo 2"));
  ASSERT_TRUE(toca("Aula 3.mp4"));
  ASSERT_TRUE(espera_download());
  EXPECT_TRUE(fs::is_regular_file(online + "Inglês 1/Módulo 2/Aula 3.mp4"));
  fecha_player();

  w().prefs().set_string("CaminhoEscolhido", "");
  ASSERT_TRUE(w().tap("Voltar"));
  ASSERT_TRUE(toca("Boas-vindas.mp4"));
  ASSERT_TRUE(espera_download());
  EXPECT_EQ(mensagem(), ControleInfos::MsgFalhaPasta);
  EXPECT_EQ(registros_salvos().size(), 1u);
}

TEST_F(Catalogo, ArquivoOnlineDosVideosSaiComoUmArquivoSo) {
  Estaticos::SetOnLine(true);
  ControlePlayer::Video = true;
  const std::string pasta = w().data_dir() + "/OrlanVideos";
  fs::create_directories(pasta);
  std::ofstream(pasta + "/Online") << "x";
  abre_catalogo();
  EXPECT_FALSE(fs::exists(pasta + "/Online"));

  fs::create_directories(pasta + "/Online/dentro");
  w().load("telaVideos");
  w().run_seconds(0.2);
  EXPECT_TRUE(fs::is_directory(pasta + "/Online/dentro"));
}

}  // namespace
}  // namespace video_teste
