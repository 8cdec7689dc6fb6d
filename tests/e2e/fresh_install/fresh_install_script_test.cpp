// The fresh-install road as the real player walks it: build/bin/estante, headless with the fast
// clock, driven by tests/e2e/fresh_install.txt against the stand-in school on loopback TLS. The
// preference store is then read back through the player's own --prefs dump.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "school/school_fixture.h"
#include "world/test_world.h"

extern char** environ;

namespace {

const std::string kEstante = std::string(ESTANTE_BIN_DIR) + "/estante";
const std::string kScript = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/fresh_install.txt";

struct Finished {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// Runs the player to its end; its output goes through a file in `folder`.
Finished run(std::vector<std::string> args, const std::string& folder) {
  args.insert(args.begin(), kEstante);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string out = folder + "/estante.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  Finished r;
  if (posix_spawn(&pid, kEstante.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  r.output = text.str();
  return r;
}

// KEY -> VALUE from "KEY<TAB>KIND<TAB>VALUE" lines.
std::map<std::string, std::string> parse_dump(const std::string& dump) {
  std::map<std::string, std::string> prefs;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    auto a = line.find('\t'), b = line.find('\t', a + 1);
    if (a != std::string::npos && b != std::string::npos) prefs[line.substr(0, a)] = line.substr(b + 1);
  }
  return prefs;
}

TEST(FreshInstallScript, ThePlayerWalksTheRoadAndStoresWhatItWrote) {
  school_fixture::SchoolFixture school;
  test_support::TempDir temp;
  const std::string data = temp.file("data");
  const std::string server = "127.0.0.1:" + std::to_string(school.https_port());
  Finished road = run({"--headless", "--fast-clock", "--data-dir", data, "--audio-out", "null",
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

  Finished dump = run({"--data-dir", data, "--prefs", "dump"}, temp.path());
  ASSERT_EQ(dump.exit_code, 0) << dump.output;
  auto prefs = parse_dump(dump.output);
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
