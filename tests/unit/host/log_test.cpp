// Values from outside reach the log cut to a bounded length with their size, and so does any line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/log.h"

namespace {

TEST(LogClip, LongValuesKeepTheirStartAndSayTheirSize) {
  const struct {
    std::string value;
    std::size_t max;
    std::string clipped;
  } cases[] = {
      {"3|Inglês 3|*", 256, "3|Inglês 3|*"},
      {std::string(256, 'x'), 256, std::string(256, 'x')},
      {std::string(1 << 20, 'x'), 8, "xxxxxxxx... (1048576 bytes)"},
      // The cut never splits a character: "ê" is two bytes, the fifth and sixth.
      {"Inglês 3", 5, "Ingl... (9 bytes)"},
      {"Inglês 3", 6, "Inglê... (9 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::log::clip(c.value, c.max), c.clipped) << c.value.substr(0, 20);
}

TEST(LogClip, AnOverlongLineIsCutOnItsWayToTheLog) {
  std::vector<std::string> lines;
  const int observer =
      platform::log::add_observer([&](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
  platform::log::info("RESPOSTA ::: " + std::string(10 << 20, 'y'));
  platform::log::remove_observer(observer);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].size(), platform::log::kMaxLine + 32);
  EXPECT_TRUE(lines[0].starts_with("RESPOSTA ::: yyy"));
  EXPECT_TRUE(lines[0].ends_with("... (10485773 bytes)")) << lines[0].substr(lines[0].size() - 40);
}

}  // namespace
