// The track lists "telaAudios" and "telaAudiosProva" and the exam list "telaProva" over real
// folders: which files become tracks and how they are labelled, the play list handed to the
// player, a tap on a track, the exams of a book, and the failures that leave a usable screen.

#include <filesystem>
#include <map>

#include "core/Estaticos.h"
#include "library/clickLoadUsuario.h"
#include "library/clickLoadUsuarioA.h"
#include "library/faixas.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/image.h"
#include "screens/library_player/mundo_player.h"

namespace player_teste {
namespace {

namespace fs = std::filesystem;

// Runs the three list scenes for book 1, whose lessons lie under modulo1 and whose exams lie under
// modulo1p. A test lays down its folders and prefs first and calls abre last, so that the scene
// finds them when it starts.
class Listas : public MundoPlayer {
 protected:
  void SetUp() override {
    // The base set-up has to run first: it creates the world that w() and raiz() dereference.
    MundoPlayer::SetUp();
    w().prefs().set_integer("livroClicado", 1);
    w().prefs().set_string("nomeLivro", "Inglês 1");
    w().prefs().set_string("caminhoAudio", raiz() + "modulo1");
  }
  void abre(const std::string& cena) {
    w().load(cena);
    w().run_seconds(0.3);
  }
  // The buttons of the list: object name -> label.
  std::map<std::string, std::string> botoes() {
    // Keyed by name, so the order is lost and two buttons of one name would count once; ordem
    // keeps both. The two helpers skip children that are being destroyed but still hang under the
    // panel.
    std::map<std::string, std::string> r;
    for (auto& c : w().find("painel")->children())
      if (!c->destroying()) r[c->name()] = rotulo(c->name());
    return r;
  }
  // The names of the buttons, in the order of the list.
  std::vector<std::string> ordem() {
    std::vector<std::string> r;
    for (auto& c : w().find("painel")->children())
      if (!c->destroying()) r.push_back(c->name());
    return r;
  }
};

TEST_F(Listas, ALessonListsItsOggAndMp3TracksAndHandsThemToThePlayer) {
  // The names tell the rules apart: GRITO.MP3 and Eco.OGG must stay out, so the extension match is
  // case-sensitive, and plain text order would put Faixa 10 before Faixa 2.
  for (const char* nome : {"Faixa 10.mp3", "Faixa 2.ogg", "notas.txt", "GRITO.MP3", "Eco.OGG", "Faixa 1.ogg"})
    arquivo(std::string("modulo1/Lição 1/") + nome);
  w().prefs().set_string("licaoClicada", "Lição 1");
  abre("telaAudios");

  // A label loses .mp3 but keeps .ogg, while the object's name stays the full file name.
  const std::map<std::string, std::string> esperados = {
      {"Faixa 1.ogg", "Faixa 1.ogg"}, {"Faixa 2.ogg", "Faixa 2.ogg"}, {"Faixa 10.mp3", "Faixa 10"}};
  EXPECT_EQ(botoes(), esperados);
  // The buttons and the play list in one natural order, so the player's next follows the list.
  EXPECT_EQ(ordem(), (std::vector<std::string>{"Faixa 1.ogg", "Faixa 2.ogg", "Faixa 10.mp3"}));
  // A '#' closes each name, the last one too.
  EXPECT_EQ(w().prefs().string("nomeSons"), "Faixa 1.ogg#Faixa 2.ogg#Faixa 10.mp3#");
  EXPECT_EQ(w().prefs().string("caminhoSom"), raiz() + "modulo1/Lição 1");
  EXPECT_EQ(rotulo("nomeLivro"), "Lição 1");
  EXPECT_FALSE(ativo("Loading"));
  auto* imagem = w().find("imgLivro")->get<platform::Image>();
  // The cover follows livroClicado: book 1 gives capa1.png.
  EXPECT_EQ(imagem->sprite(), "images/Imagens/capa1.png");
  EXPECT_TRUE(fs::exists(std::string(ESTANTE_SOURCE_DIR) + "/assets/" + imagem->sprite()));

  // Each button knows its place in the play list; a tap hands that track to the player.
  EXPECT_EQ(w().find("Faixa 10.mp3")->get<clickLoadUsuarioA>()->id, 2);
  ASSERT_TRUE(w().tap("Faixa 10.mp3"));
  w().frame();
  // Places count from zero: Faixa 1.ogg is 0, Faixa 2.ogg is 1 and Faixa 10.mp3 is 2.
  EXPECT_EQ(w().prefs().integer("audioClicado"), 2);
  EXPECT_EQ(w().prefs().string("nomeAudio"), "Faixa 10.mp3");
  EXPECT_EQ(w().scene(), "player");
}

TEST_F(Listas, ABlockedTrackButtonDoesNothing) {
  arquivo("modulo1/Lição 1/Faixa 01.mp3");
  w().prefs().set_string("licaoClicada", "Lição 1");
  abre("telaAudios");
  auto* clique = w().find("Faixa 01.mp3")->get<clickLoadUsuarioA>();
  clique->BloquearAcao = true;
  // The single track has place 0, so a 5 that survives shows that the blocked call did not store
  // its place.
  w().prefs().set_integer("audioClicado", 5);
  clique->selecionouUsuario();
  w().frame();
  EXPECT_EQ(w().prefs().integer("audioClicado"), 5);
  EXPECT_EQ(w().scene(), "telaAudios");
}

TEST_F(Listas, AMissingLessonFolderSaysWhichAndTheBackButtonWorks) {
  // No folder is created for this lesson, so the scene has a name but nothing to read.
  w().prefs().set_string("licaoClicada", "Lição 9");
  abre("telaAudios");
  EXPECT_TRUE(botoes().empty());
  EXPECT_EQ(rotulo("textoLoading"), "Livro: 1 Lição: Lição 9");
  ASSERT_TRUE(w().tap("voltar"));
  w().frame();
  EXPECT_EQ(w().scene(), "telaLicao");
}

TEST_F(Listas, AnExamListsEveryFileWhateverItsExtension) {
  // Unlike a lesson, an exam takes the .txt and .WAV files as well; of these four labels, just the
  // one ending in .mp3 is shortened.
  for (const char* nome : {"Questão 1.ogg", "Questão 2.mp3", "Instruções.txt", "Ditado.WAV"})
    arquivo(std::string("modulo1p/Prova 1/") + nome);
  w().prefs().set_string("licaoClicada", "Prova 1");
  w().prefs().set_string("prova", "prova");
  abre("telaAudiosProva");

  const std::map<std::string, std::string> esperados = {{"Questão 1.ogg", "Questão 1.ogg"},
                                                       {"Questão 2.mp3", "Questão 2"},
                                                       {"Instruções.txt", "Instruções.txt"},
                                                       {"Ditado.WAV", "Ditado.WAV"}};
  EXPECT_EQ(botoes(), esperados);
  EXPECT_EQ(w().prefs().string("nomeSons"), "Ditado.WAV#Instruções.txt#Questão 1.ogg#Questão 2.mp3#");
  ASSERT_TRUE(w().tap("Questão 2.mp3"));
  w().frame();
  EXPECT_EQ(w().prefs().string("nomeAudio"), "Questão 2.mp3");
  EXPECT_EQ(w().scene(), "player");
}

TEST_F(Listas, AMissingExamFolderSaysSoAndTheBackButtonWorks) {
  w().prefs().set_string("licaoClicada", "Prova 9");
  abre("telaAudiosProva");
  EXPECT_EQ(rotulo("textoLoading"),
            "Error 05: Falha ao iniciar os audios da prova.\nEntre em contato com a fundação.");
  ASSERT_TRUE(w().tap("voltar"));
  w().frame();
  // Back leads to the exam list here, not to the lessons.
  EXPECT_EQ(w().scene(), "telaProva");
}

TEST_F(Listas, TheExamListShowsTheBooksExamsAndOpensOne) {
  for (const char* prova : {"Prova 10", "Prova 1", "Prova 2"}) pasta(std::string("modulo1p/") + prova);
  arquivo("modulo1p/leia-me.txt");  // only folders are exams
  // Starts as "licao", so the later check for "prova" passes only if opening the scene changes the
  // pref.
  w().prefs().set_string("prova", "licao");
  abre("telaProva");

  const std::map<std::string, std::string> esperados = {{"Prova 1", "Prova 1"}, {"Prova 2", "Prova 2"}, {"Prova 10", "Prova 10"}};
  EXPECT_EQ(botoes(), esperados);
  // The map comparison above ignores order; this one proves that Prova 10 comes after Prova 2.
  EXPECT_EQ(ordem(), (std::vector<std::string>{"Prova 1", "Prova 2", "Prova 10"}));
  EXPECT_EQ(w().prefs().string("prova"), "prova");
  EXPECT_EQ(rotulo("nomeLivro"), "Inglês 1");
  EXPECT_FALSE(ativo("BtOk"));
  EXPECT_FALSE(ativo("Loading"));
  ASSERT_TRUE(w().tap("Prova 2"));
  w().frame();
  EXPECT_EQ(w().prefs().string("licaoClicada"), "Prova 2");
  EXPECT_EQ(w().scene(), "telaAudiosProva");
}

TEST_F(Listas, ABookWithoutExamsSaysSoAndOkGoesBackToTheLessons) {
  // modulo1p does not exist here, which gives a message and an OK button; the next test creates it
  // empty and gets a different screen.
  abre("telaProva");
  EXPECT_EQ(rotulo("textoLoading"), "Este livro não possui provas.");
  ASSERT_TRUE(w().tap("BtOk"));
  w().frame();
  EXPECT_EQ(w().scene(), "telaLicao");
}

TEST_F(Listas, AnEmptyExamFolderShowsTheEmptyListTextWithoutAScrollBar) {
  // An existing folder without exams is not treated as a failure: the list simply has no buttons.
  pasta("modulo1p");
  abre("telaProva");
  EXPECT_TRUE(botoes().empty());
  EXPECT_TRUE(ativo("txtSemLivros"));
  EXPECT_FALSE(ativo("barra"));
  EXPECT_FALSE(ativo("Loading"));
}

}  // namespace
}  // namespace player_teste
