// The clocks of the two video players and the API level that picks the simple player's mode.

#include <gtest/gtest.h>

#include "video/tempos_video.h"

namespace {

// Rounding comes before the split into minutes, so 59.5 becomes 60 and shows 01:00. Halves go to
// the even second: 2.5 gives 2, 3.5 gives 4. Whole hours vanish, so 3725 s shows 02:05, and
// negative times show zero.
TEST(TemposVideo, TheCataloguePlayerRoundsHalfToEvenAndDropsHours) {
  const std::pair<double, const char*> casos[] = {
      {0, "00:00"},     {2.5, "00:02"},    {3.5, "00:04"},   {2.51, "00:03"}, {59.5, "01:00"},
      {125, "02:05"},   {3599.4, "59:59"}, {3600, "00:00"},  {3725, "02:05"}, {-1, "00:00"},
  };
  for (auto [segundos, texto] : casos) EXPECT_EQ(video::texto_transHr(segundos), texto) << segundos;
}

// 59.9 stays at 59, and minutes are not wrapped at the hour: 4500 / 60 = 75.
TEST(TemposVideo, TheSimplePlayerTruncatesAndLetsMinutesGrow) {
  const std::pair<double, const char*> casos[] = {
      {0, "00:00"}, {9.99, "00:09"}, {59.9, "00:59"}, {61.5, "01:01"}, {599, "09:59"},
      {4500, "75:00"}, {6000.7, "100:00"}, {-3, "00:00"},
  };
  for (auto [segundos, texto] : casos) EXPECT_EQ(video::paraTempo(segundos), texto) << segundos;
}

// The digits after the first "-" must end at a non-letter: "30-beta" gives 30, "2x8" nothing. No
// dash, no digits or a number too large for int also give no level.
TEST(TemposVideo, TheApiLevelIsReadFromTheDescriptionOrIsAbsent) {
  const std::pair<const char*, std::optional<int>> casos[] = {
      {"Android OS 9 / API-28 (PKQ1.180904.001)", 28},
      {"Android OS 8.0.0 / API-26 (OPR6.170623.013/4283548)", 26},
      {"Android OS 8.1.0 / API-27 (OPM1.171019.011)", 27},
      {"Android OS 11 / API-30-beta (RP1A)", 30},
      {"Linux 6.1.0-18-amd64 x86_64", 18},  // the Part's own reading: the number after the first "-"
      {"Android OS 9 / API 28", std::nullopt},
      {"Android OS 9 / API- (x)", std::nullopt},
      {"Android OS 9 / API-2x8 (x)", std::nullopt},
      {"API-99999999999999999999", std::nullopt},
      {"", std::nullopt},
  };
  for (auto [descricao, nivel] : casos) EXPECT_EQ(video::nivel_api(descricao), nivel) << descricao;
}

}  // namespace
