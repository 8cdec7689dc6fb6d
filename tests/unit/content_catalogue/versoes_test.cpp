// The version rules of the catalogue: when a book may be downloaded, and the device's list after
// a download.

#include <gtest/gtest.h>

#include "content/versoes.h"

namespace {

using content::divide_versoes;

struct CasoVersao {
  const char* servidor;
  const char* dispositivo;
  int id;
  std::optional<bool> esperado;
};

TEST(Versoes, QuandoUmLivroPodeSerBaixado) {
  const CasoVersao casos[] = {
      {"0,3,2", "0,2,2", 1, true},     // server's greater
      {"0,3,2", "0,3,2", 1, false},    // equal
      {"0,3,2", "0,4,2", 1, false},    // device's newer
      {"0,3,0", "0,0,0", 2, true},     // device "0" whatever the server says
      {"0,3", "0,0,0", 2, true},       // ... even when the server lists no such book
      {"0,3", "0,1,5", 2, std::nullopt},   // the server's list is too short to compare
      {"0,3,2", "0,1", 2, std::nullopt},   // so is the device's
      {"0,x,2", "0,1,2", 1, std::nullopt}, // an element that is not a number
      {"0,10,2", "0,9,2", 1, true},    // compared as numbers, not as texts
      {"0,3,2", "0,2,2", -1, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.servidor) + " / " + c.dispositivo + " #" + std::to_string(c.id));
    EXPECT_EQ(content::precisa_baixar(divide_versoes(c.servidor), divide_versoes(c.dispositivo), c.id), c.esperado);
  }
}

TEST(Versoes, ListaDoDispositivoAposDownload) {
  EXPECT_EQ(content::versoes_apos_download(divide_versoes("0,0,0,0"), divide_versoes("0,3,2,5"), 3), "0,0,0,5");
  // A server list that never arrived (or is too short) leaves the book at "0".
  EXPECT_EQ(content::versoes_apos_download(divide_versoes("0,1,7,0"), divide_versoes("1,2"), 2), "0,1,0,0");
  EXPECT_EQ(content::versoes_apos_download(divide_versoes("0,0"), divide_versoes("0,3,2"), 2), std::nullopt);
  EXPECT_EQ(content::junta_versoes(divide_versoes("1,,2")), "1,,2");
}

}  // namespace
