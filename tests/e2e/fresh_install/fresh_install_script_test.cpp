// The fresh-install road as the real player walks it: build/bin/estante, headless with the fast
// clock, driven by tests/e2e/fresh_install.txt against the stand-in school on loopback TLS. The
// preference store is then read back through the player's own --prefs dump.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "school/school_fixture.h"
#include "world/player_process.h"
#include "world/test_world.h"

namespace {

const std::string kScript = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/fresh_install.txt";

using test_support::Finished;

TEST(FreshInstallScript, ThePlayerWalksTheRoadAndStoresWhatItWrote) {
  school_fixture::SchoolFixture school;
  test_support::TempFolder temp;
  const std::string data = temp.file("data");
  const std::string server = "127.0.0.1:" + std::to_string(school.https_port());
  Finished road = test_support::run_player({"--headless", "--fast-clock", "--data-dir", data, "--audio-out", "null",
                  "--set", "production_server=" + server, "--set", "ca_file=" + school.ca_file(),
                  "--set", std::string("select_key=") + school_fixture::kSelectKey,
                  "--set", "probe_address=" + school.https("/probe"),
                  "--set", "device_root=" + temp.file("device"), "--screenshot-dir", temp.path(),
                  "--script", kScript},
                 temp.path());
  ASSERT_EQ(road.exit_code, 0) << road.output;
  EXPECT_EQ(road.output.find(school_fixture::kCoordenador.password), std::string::npos);
  // Nor the access key, the administrator password's hash (by its marker) or a login address.
  for (const char* secret : {school_fixture::kSelectKey, "$argon2id$", "comando=login"})
    EXPECT_EQ(road.output.find(secret), std::string::npos) << secret;

  Finished dump = test_support::run_player({"--data-dir", data, "--prefs", "dump"}, temp.path());
  ASSERT_EQ(dump.exit_code, 0) << dump.output;
  auto prefs = test_support::parse_prefs_dump(dump.output);
  const std::map<std::string, std::string> expected = {
      {"status", "O"},          {"escola", "escola"},       {"entrou1vez", "entrou"},
      {"senha", ""},            {"ModoOnLine", "0"},        {"EscolherSDJa", "1"},
      {"PediuPerm2", "0"},  // the storage screen's second pass ran its book-list step again
      {"foiEscolhido", "true"}, {"LolyNao", "1"},           {"ativaVolta", "2"},
      {"CaminhoEscolhido", data + "/Orlan Audios/"},
      {"Save", R"({"AparecerInstrucao":true,"SenhaApp":"","MetodoGravacao":0,"StrMidia":"Audio",)"
               R"("Usuario":"","TipoUsuario":"","CaminhoPasta":"","ListaDownload":[]})"},
      {"SaveLivro", R"({"ListaDownload":[]})"},
      {"SaveDownload", R"({"ListaDownload":[]})"},
  };
  for (auto& [key, value] : expected) EXPECT_EQ(prefs[key], value) << key;
  EXPECT_TRUE(prefs["senha2"].starts_with("$argon2id$")) << prefs["senha2"];
  EXPECT_TRUE(prefs["LivrosDisponiveis"].starts_with("1|Inglês 1|")) << prefs["LivrosDisponiveis"];
}

}  // namespace
