// The list of places where tracks were left: which tracks it keeps, the most recent last and at
// most 200 of them, and the tracks whose files are gone leaving it.

#include "library/posicoes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "world/test_world.h"

namespace {

TEST(Posicoes, OnlyALongTrackLeftBetweenItsFirstAndLastSecondsIsKept) {
  const struct {
    double segundos, comprimento;
    bool guardada;
  } casos[] = {
      {40, 90, true},    {40, 60, false},  // a minute or less always starts at 0
      {1.5, 90, false},  {2, 90, true},    // hardly begun
      {79.9, 90, true},  {80, 90, false},  // within its last ten seconds: heard out
      {90, 90, false},
  };
  for (const auto& c : casos) {
    std::string lista = library::guarda_posicao("33.0\t/r/outra.ogg\n", "/r/a b.ogg", c.segundos, c.comprimento);
    auto onde = library::posicao_guardada(lista, "/r/a b.ogg");
    EXPECT_EQ(onde.has_value(), c.guardada) << c.segundos << " of " << c.comprimento;
    if (onde) {
      EXPECT_NEAR(*onde, c.segundos, 0.05);
    }
    EXPECT_EQ(library::posicao_guardada(lista, "/r/outra.ogg"), 33.0) << "the others stay";
  }
  // Leaving a kept track early or late takes it out again.
  std::string lista = library::guarda_posicao("", "/r/a.ogg", 40, 90);
  EXPECT_FALSE(library::posicao_guardada(library::guarda_posicao(lista, "/r/a.ogg", 85, 90), "/r/a.ogg"));
}

TEST(Posicoes, TheMostRecentTwoHundredStay) {
  std::string lista;
  for (int i = 0; i < 205; ++i) lista = library::guarda_posicao(lista, "/r/" + std::to_string(i) + ".ogg", 10, 90);
  EXPECT_FALSE(library::posicao_guardada(lista, "/r/4.ogg"));
  lista = library::guarda_posicao(lista, "/r/5.ogg", 20, 90);  // left again: the most recent now
  lista = library::guarda_posicao(lista, "/r/205.ogg", 10, 90);
  EXPECT_FALSE(library::posicao_guardada(lista, "/r/6.ogg"));
  EXPECT_EQ(library::posicao_guardada(lista, "/r/5.ogg"), 20.0);
  EXPECT_EQ(library::posicao_guardada(lista, "/r/7.ogg"), 10.0);
  EXPECT_EQ(library::posicao_guardada(lista, "/r/204.ogg"), 10.0);
  EXPECT_EQ(std::count(lista.begin(), lista.end(), '\n'), 200);
  EXPECT_FALSE(library::posicao_guardada("lixo\n\tsem numero\n12x\t/r/a.ogg\n", "/r/a.ogg")) << "unreadable lines";
}

TEST(Posicoes, TracksWhoseFilesAreGoneLeaveTheList) {
  test_support::TempFolder temp;
  const std::string fica = temp.file("modulo7/Lição 1/a.ogg"), some = temp.file("modulo8/Lição 1/a.ogg");
  std::filesystem::create_directories(std::filesystem::path(fica).parent_path());
  std::ofstream(fica) << "x";
  std::string lista = library::guarda_posicao(library::guarda_posicao("", fica, 40, 90), some, 50, 90);
  lista = library::sem_faixas_ausentes(lista);
  EXPECT_EQ(library::posicao_guardada(lista, fica), 40.0);
  EXPECT_FALSE(library::posicao_guardada(lista, some));
}

}  // namespace
