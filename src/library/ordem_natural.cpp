#include "library/ordem_natural.h"

#include <algorithm>

namespace library {

namespace {

bool digito(char c) { return c >= '0' && c <= '9'; }

// The base letter of a character of the Latin-1 block written as two UTF-8 bytes (0xC3 xx):
// "ç" gives 'c', "Ã" gives 'a'; 0 for the others (signs like "×" or letters like "ß").
char letra_base(unsigned char segundo) {
  static constexpr const char* kBases =
      "aaaaaaaceeeeiiii"   // 0x80-0x8F: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
      "dnooooo\0ouuuuy\0\0"  // 0x90-0x9F: Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
      "aaaaaaaceeeeiiii"   // 0xA0-0xAF: à .. ï
      "dnooooo\0ouuuuy\0y";  // 0xB0-0xBF: ð .. ÿ
  if (segundo < 0x80 || segundo > 0xBF) return 0;
  return kBases[segundo - 0x80];
}

// Reads one letter of a text run at `i`, folded to its base letter in lower case; advances `i`.
unsigned char letra(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == 0xC3 && i + 1 < s.size()) {
    if (char base = letra_base(static_cast<unsigned char>(s[i + 1]))) {
      i += 2;
      return static_cast<unsigned char>(base);
    }
  }
  ++i;
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;  // whatever the locale
}

// A run of digits at `i`: its value compared by length without leading zeros, then by digits.
std::string_view numero(std::string_view s, std::size_t& i) {
  std::size_t inicio = i;
  while (i < s.size() && digito(s[i])) ++i;
  std::string_view run = s.substr(inicio, i - inicio);
  std::size_t zeros = run.find_first_not_of('0');
  return zeros == std::string_view::npos ? run.substr(run.size()) : run.substr(zeros);
}

// <0, 0 or >0 as `a` comes before, beside or after `b` by the reader's rules alone.
int compara(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (digito(a[i]) && digito(b[j])) {
      std::string_view na = numero(a, i), nb = numero(b, j);
      if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
      if (int c = na.compare(nb)) return c;
      continue;
    }
    unsigned char la = letra(a, i), lb = letra(b, j);
    if (la != lb) return la < lb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

bool antes_na_ordem_natural(std::string_view a, std::string_view b) {
  int c = compara(a, b);
  return c != 0 ? c < 0 : a < b;
}

void ordena_natural(std::vector<std::string>& nomes) {
  std::sort(nomes.begin(), nomes.end(),
            [](const std::string& a, const std::string& b) { return antes_na_ordem_natural(a, b); });
}

}  // namespace library
