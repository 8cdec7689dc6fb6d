/*
 * Runs the track functions on tables of file names and on a real lesson folder built in a
 * temporary directory. The tables pin down which names count as tracks, how labels are cut and
 * which extensions can be played, while the folder test checks filtering and order. Joining and
 * splitting the play list text are checked as inverses of each other.
 */
#include "library/faixas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "library/telaPlay.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;

// The parent folder has to exist first, because an ofstream does not create folders. The content
// is a single byte, as these tests compare names only.
void cria(const fs::path& arquivo) {
  fs::create_directories(arquivo.parent_path());
  std::ofstream(arquivo) << "x";
}

TEST(Faixas, OnlyOggAndMp3FilesAreTracksAndTheTestIsCaseSensitive) {
  // The last extension decides: "a.txt.ogg" is a track and "a.mp3.txt" is not. The dot is
  // required, so "mp3" fails while a bare ".ogg" passes.
  const struct {
    const char* nome;
    bool faixa;
  } casos[] = {{"a.mp3", true},      {"a.ogg", true},   {"a.MP3", false}, {"a.Ogg", false},
               {"a.wav", false},     {"a.txt", false},  {"mp3", false},   {"a.mp3.txt", false},
               {"a.txt.ogg", true},  {".ogg", true}};
  for (const auto& c : casos) EXPECT_EQ(library::e_faixa(c.nome), c.faixa) << c.nome;
}

TEST(Faixas, ALessonListsItsTracksInNaturalOrderAndSkipsTheRest) {
  test_support::TempFolder temp;
  fs::path licao = fs::path(temp.path()) / "Lição 1";
  for (const char* nome : {"Faixa 10.mp3", "Faixa 2.ogg", "notas.txt", "GRITO.MP3", "Faixa 1.ogg"})
    cria(licao / nome);
  for (const char* sub : {"sub 10.ogg", "sub 9.ogg"}) fs::create_directories(licao / sub);  // never tracks

  auto faixas = library::lista_faixas(licao.string());
  ASSERT_TRUE(faixas);
  EXPECT_EQ(*faixas, (std::vector<std::string>{"Faixa 1.ogg", "Faixa 2.ogg", "Faixa 10.mp3"}));
  // A missing folder gives a false result instead of an empty list.
  EXPECT_FALSE(library::lista_faixas((licao / "nada").string()));

  auto todos = library::lista_arquivos(licao.string());  // every file, whatever its extension
  ASSERT_TRUE(todos);
  EXPECT_EQ(*todos, (std::vector<std::string>{"Faixa 1.ogg", "Faixa 2.ogg", "Faixa 10.mp3", "GRITO.MP3", "notas.txt"}));
  EXPECT_EQ(library::lista_subpastas(licao.string()), (std::vector<std::string>{"sub 9.ogg", "sub 10.ogg"}));
}

TEST(Faixas, LabelsDropMp3AndMp4ButKeepOgg) {
  // The extension is removed wherever it occurs, not just at the end: "b.mp3x.mp4" loses both and
  // leaves "bx".
  const struct {
    const char* nome;
    const char* rotulo;
  } casos[] = {{"Faixa 01.mp3", "Faixa 01"}, {"Faixa 02.ogg", "Faixa 02.ogg"}, {"a.mp3.mp3", "a"},
               {"video.mp4", "video"},       {"b.mp3x.mp4", "bx"},           {"c.MP3", "c.MP3"}};
  for (const auto& c : casos) EXPECT_EQ(library::rotulo_faixa(c.nome), c.rotulo) << c.nome;
}

TEST(Faixas, ThePlayListTextEndsEveryNameWithAHash) {
  const std::vector<std::string> nomes = {"a.ogg", "b c.mp3"};
  EXPECT_EQ(library::junta_sons(nomes), "a.ogg#b c.mp3#");
  EXPECT_EQ(library::junta_sons({}), "");
  // The closing hash must not produce an extra empty name.
  EXPECT_EQ(library::separa_sons("a.ogg#b c.mp3#"), nomes);
  EXPECT_TRUE(library::separa_sons("").empty());
}

TEST(Faixas, PlayableTypesContainOggWavOrMp3) {
  // Containing the type is enough, so "oggx" passes.
  const struct {
    const char* nome;
    bool tocavel;
  } casos[] = {{"a.mp3", true}, {"a.wav", true}, {"a.ogg", true}, {"a.oggx", true},
               {"a.MP3", false}, {"a.txt", false}, {"semponto", false}, {"mp3.txt", false}};
  for (const auto& c : casos)
    EXPECT_EQ(telaPlay::ValidType(library::extensao(c.nome)), c.tocavel) << c.nome;
}

}  // namespace
