/*
 * Checks how a clip's length in fractional seconds becomes the player's time text: it is rounded
 * to whole seconds first and formatted afterwards.
 */
#include "library/tempo_faixa.h"

#include <gtest/gtest.h>

#include "library/telaPlay.h"

namespace {

TEST(TempoFaixa, LengthsRoundHalvesToTheEvenSecond) {
  // Only exact halves go to the even side: 59.5 rises to 60, 58.5 falls to 58.
  const struct {
    double segundos;
    long long inteiros;
  } casos[] = {{59.5, 60}, {58.5, 58}, {2.5, 2}, {3.5, 4}, {2.49, 2}, {2.51, 3}, {0.5, 0}, {1.5, 2}, {7.0, 7}};
  for (const auto& c : casos) EXPECT_EQ(library::segundos_inteiros(c.segundos), c.inteiros) << c.segundos;
}

TEST(TempoFaixa, LabelsAreMinutesAndSecondsWithinTheHour) {
  // Hours are dropped: 3725 s is 62 min 5 s, shown as 02:05.
  const struct {
    long long segundos;
    const char* texto;
  } casos[] = {{0, "00:00"}, {9, "00:09"}, {10, "00:10"}, {59, "00:59"}, {60, "01:00"},
               {125, "02:05"}, {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"}};
  for (const auto& c : casos) EXPECT_EQ(library::formata_tempo(c.segundos), c.texto) << c.segundos;
}

TEST(TempoFaixa, TheTotalOfAClipFollowsTheRoundingOfItsLength) {
  EXPECT_EQ(library::formata_tempo(library::segundos_inteiros(59.5)), "01:00");
  EXPECT_EQ(library::formata_tempo(library::segundos_inteiros(58.5)), "00:58");
  EXPECT_EQ(telaPlay::duas_casas("7"), "07");
  EXPECT_EQ(telaPlay::duas_casas("12"), "12");
}

}  // namespace
