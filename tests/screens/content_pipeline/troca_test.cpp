// A book's swap into the content root: whole, or cut short by a kill before, between or after
// its exchanges and finished at the next start, never a mix of two versions; a download cut
// short during its extraction leaves the installed book as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content/instalacao.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;
using Arquivos = std::map<std::string, std::string>;  // path below the root -> content

void escreve(const fs::path& raiz, const Arquivos& arquivos) {
  for (const auto& [caminho, texto] : arquivos) {
    fs::create_directories((raiz / caminho).parent_path());
    std::ofstream(raiz / caminho, std::ios::binary) << texto;
  }
}

Arquivos le(const fs::path& raiz) {
  Arquivos arquivos;
  for (const auto& e : fs::recursive_directory_iterator(raiz)) {
    if (!e.is_regular_file()) continue;
    std::ifstream entrada(e.path(), std::ios::binary);
    std::stringstream texto;
    texto << entrada.rdbuf();
    arquivos[fs::relative(e.path(), raiz).string()] = texto.str();
  }
  return arquivos;
}

const Arquivos kVelha = {{"modulo7/Lição 1/Faixa 01.mp3", "versao 2"}, {"modulo7p/Prova 1/Faixa 01.mp3", "prova 2"}};
const Arquivos kNova = {{"modulo7/Lição 1/Faixa 01.mp3", "versao 3"},
                        {"modulo7/Lição 2/Faixa 01.mp3", "versao 3, lição nova"},
                        {"modulo7p/Prova 1/Faixa 01.mp3", "prova 3"}};

TEST(TrocaDeLivro, UmaTrocaCortadaTerminaInteiraNaProximaPartida) {
  const struct {
    const char* quando;
    int passos;  // exchanges made before the kill; -1: killed before the journal (mid-extraction)
    bool termina;
    const Arquivos& esperado;
  } casos[] = {
      {"durante a extração", -1, false, kVelha},  {"antes da primeira troca", 0, false, kNova},
      {"entre as duas trocas", 1, false, kNova}, {"depois da última troca", 2, false, kNova},
      {"troca inteira", 2, true, kNova},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.quando);
    test_support::TempDir pasta;
    const std::string raiz = pasta.path() + "/";
    const std::string provisoria = content::pasta_provisoria(raiz, 7);
    escreve(raiz, kVelha);
    escreve(provisoria, kNova);
    content::Troca troca(provisoria, raiz);
    if (caso.passos >= 0) {
      ASSERT_TRUE(troca.prepara());
      ASSERT_EQ(troca.passos(), 2u);
      for (int i = 0; i < caso.passos; ++i) ASSERT_TRUE(troca.passo(static_cast<std::size_t>(i)));
      if (caso.termina) troca.termina();
    }
    content::conclui_trocas(raiz);  // the next start
    EXPECT_EQ(le(raiz), caso.esperado);
    for (const auto& e : fs::directory_iterator(raiz)) EXPECT_EQ(e.path().filename().string().rfind(".baixando", 0), std::string::npos) << e.path();
  }
}

}  // namespace
