// The device's version list as the storage screen normalises it before each pass.

#include <gtest/gtest.h>

#include <algorithm>

#include "storage/versoes_usuario.h"

namespace {

std::string zeros(int n) {
  std::string s = "0";
  for (int i = 1; i < n; ++i) s += ",0";
  return s;
}

std::size_t elementos(const std::string& lista) { return std::count(lista.begin(), lista.end(), ',') + 1; }

TEST(VersoesUsuario, DefaultIs223ZerosIn445Characters) {
  EXPECT_EQ(storage::versoes_padrao(), zeros(223));
  EXPECT_EQ(storage::versoes_padrao().size(), 445u);
}

struct Caso {
  const char* nome;
  std::string lida;
  std::optional<std::string> gravar;
  std::string devolvida;
  bool erro;
};

class Normaliza : public testing::TestWithParam<Caso> {};

TEST_P(Normaliza, StoresAndHandsBack) {
  const Caso& c = GetParam();
  storage::VersoesNormalizadas r = storage::normaliza_versoes(c.lida);
  EXPECT_EQ(r.gravar, c.gravar);
  EXPECT_EQ(r.devolvida, c.devolvida);
  EXPECT_EQ(r.erro, c.erro);
}

const std::string k99 = "3," + zeros(98);
const std::string k100 = "3,1," + zeros(98);

INSTANTIATE_TEST_SUITE_P(
    Casos, Normaliza,
    testing::Values(
        Caso{"empty_becomes_default", "", zeros(223), zeros(223), false},
        // 99 elements gain 100 more, not just one.
        Caso{"ninety_nine_gain_a_hundred", k99, k99 + "," + zeros(100), k99 + "," + zeros(100), false},
        // 100 elements stay; the element 1 reads as 0 in the copy only.
        Caso{"hundred_kept_one_read_as_zero", k100, std::nullopt, "3,0," + zeros(98), false},
        Caso{"one_with_leading_zero_is_one", "01,2," + zeros(98), std::nullopt, "0,2," + zeros(98), false},
        Caso{"short_list_with_one", "1,4", "1,4," + zeros(100), "0,4," + zeros(100), false},
        // Not a number: handed back as read, or as extended when it was short.
        Caso{"bad_element_long_list", "x," + zeros(99), std::nullopt, "x," + zeros(99), true},
        Caso{"bad_element_short_list", "1,,2", "1,,2," + zeros(100), "1,,2," + zeros(100), true},
        Caso{"trailing_comma", "1," + zeros(99) + ",", std::nullopt, "1," + zeros(99) + ",", true}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST(VersoesUsuario, NinetyNineBecomeOneHundredNinetyNine) {
  EXPECT_EQ(elementos(*storage::normaliza_versoes(zeros(99)).gravar), 199u);
}

}  // namespace
