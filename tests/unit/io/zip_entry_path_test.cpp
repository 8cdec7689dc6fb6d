/*
 * Runs a table of archive entry names through safe_entry_path, which gives a relative path with
 * "/" separators and a folder flag, or nothing when the name is refused.
 */
#include "platform/io/zip_entry_path.h"

#include <gtest/gtest.h>

namespace {

// is_folder is not looked at in refused rows.
struct NameCase {
  const char* name;
  const char* relative;  // nullptr: refused
  bool is_folder;
};

// A final separator of either kind marks a folder. Names such as "./" are refused because nothing
// is left of them once empty and "." parts are dropped.
TEST(ZipEntryPath, NamesAreNormalisedOrRefused) {
  const NameCase cases[] = {
      {"modulo7/licao1/faixa.mp3", "modulo7/licao1/faixa.mp3", false},
      {"modulo7\\licao1\\faixa.mp3", "modulo7/licao1/faixa.mp3", false},
      {"modulo7p/", "modulo7p", true},
      {"modulo7\\", "modulo7", true},
      {"./a//b/./c", "a/b/c", false},
      {"a..b/..c/d..", "a..b/..c/d..", false},  // dots inside names are not ".."
      {"../evil.txt", nullptr, false},
      {"..\\evil.txt", nullptr, false},
      {"a/../../evil.txt", nullptr, false},
      {"a/..", nullptr, false},
      {"a/b/../c", nullptr, false},  // refused even when it would stay inside
      {"/abs.txt", nullptr, false},
      {"\\abs.txt", nullptr, false},
      {"\\\\server\\share\\x", nullptr, false},
      {"C:/Windows/x.dll", nullptr, false},
      {"c:x.txt", nullptr, false},
      {"C:\\x.txt", nullptr, false},
      {"", nullptr, false},
      {"/", nullptr, false},
      {"./", nullptr, false},
      {".//.", nullptr, false},
  };
  for (const NameCase& c : cases) {
    const auto path = platform::safe_entry_path(c.name);
    if (c.relative == nullptr) {
      // The message reads path only when the expectation fails, which is when path holds a value.
      EXPECT_FALSE(path.has_value()) << "'" << c.name << "' was accepted as " << path->relative;
      continue;
    }
    ASSERT_TRUE(path.has_value()) << "'" << c.name << "' was refused";
    EXPECT_EQ(path->relative, c.relative) << c.name;
    EXPECT_EQ(path->is_folder, c.is_folder) << c.name;
  }
}

}  // namespace
