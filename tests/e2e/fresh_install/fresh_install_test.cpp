// A fresh install walked headless in one process: the introduction, the storage choice
// (internal storage), the login of a coordinator, the administrator password, the storage
// screen again and the bookshelf. The keys and records are then what the road wrote.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/estado.h"
#include "platform/store/credentials.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "school/school_fixture.h"
#include "service/senha_adm.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;
using school_fixture::kCoordenador;

// Drives the screens through a world built in the test's own process, so state held in statics has
// to be reset around it. The test alternates between acting on a scene, by typing or tapping, and
// running frames until the next scene is current. The scenes met while running are collected along
// the way, which lets the whole route be compared at the end. This text is the saved record
// expected both at the introduction and after the bookshelf, so the road must leave it as it was.
constexpr const char* kSaveInicial =
    R"({"AparecerInstrucao":true,"SenhaApp":"","MetodoGravacao":0,"StrMidia":"Audio","Usuario":"",)"
    R"("TipoUsuario":"","CaminhoPasta":"","ListaDownload":[]})";

class FreshInstall : public testing::Test {
 protected:
  // The order matters: statics are cleared and the cheap hash cost set before the world exists,
  // and the school can only be pointed at a world already built from its configuration.
  void SetUp() override {
    reset_static_state();
    service::define_custo_hash(service::CustoHash::Minimo);
    world = std::make_unique<test_support::TestWorld>(school.world_config());
    school.point(*world);
  }
  // The world goes first, while the school it talks to is still alive and before the statics are
  // reset beneath it. The hash cost is put back to Interativo so that later tests in this process
  // do not inherit the cheap one.
  void TearDown() override {
    world.reset();
    service::define_custo_hash(service::CustoHash::Interativo);
    reset_static_state();
  }

  test_support::TestWorld& w() { return *world; }
  platform::store::Preferences& prefs() { return w().prefs(); }
  // Runs until the scene is current, remembering every scene passed on the way.
  bool reach(const std::string& scene, double seconds = 10) {
    bool ok = w().run_until(
        [&] {
          const std::string now = w().scene();
          // Only a change of scene is recorded: frames spent in one scene add it once, an empty
          // name is skipped, and a scene entered again later is added again.
          if (!now.empty() && (visited.empty() || visited.back() != now)) visited.push_back(now);
          return w().scene() == scene;
        },
        seconds);
    w().frame();  // the start-up hooks and first layouts of the new scene
    w().frame();
    return ok;
  }
  // A failed assertion here ends only this helper; the calling test records the failure and
  // carries on.
  void type(const std::string& field, const std::string& text) {
    platform::Object* o = w().find(field);
    ASSERT_TRUE(o && o->get<platform::InputField>()) << field;
    o->get<platform::InputField>()->set_text(text);
  }
  // A missing object or label gives empty text, so the comparison fails instead of dereferencing
  // null.
  std::string message() {
    platform::Object* o = w().find("CanvasMensagem/BoxMsg/TxtMsg");
    return o && o->get<platform::Label>() ? o->get<platform::Label>()->text() : "";
  }

  school_fixture::SchoolFixture school;
  std::unique_ptr<test_support::TestWorld> world;
  // Never cleared by reach, so it spans the whole test.
  std::vector<std::string> visited;
};

TEST_F(FreshInstall, FromIntroductionToTheBookshelf) {
  w().engine().scenes().load(0);
  ASSERT_TRUE(reach("Inicio"));
  EXPECT_EQ(prefs().string("Save"), kSaveInicial);
  ASSERT_TRUE(w().find("GOCanvas")->active_in_hierarchy());
  ASSERT_TRUE(w().tap("Clicou"));

  ASSERT_TRUE(reach("SD"));
  ASSERT_TRUE(w().find("CanvasSel")->active_in_hierarchy());
  ASSERT_TRUE(w().tap("SelecionaMetodo0"));
  // What the internal method leaves when it returns.
  const std::string root = w().data_dir() + "/Orlan Audios/";
  EXPECT_EQ(prefs().string("CaminhoEscolhido"), root);
  // Holds only for this first pass; the same key is expected to be 0 at the end of the road.
  EXPECT_EQ(prefs().integer("PediuPerm2"), 1);

  ASSERT_TRUE(reach("telaLogin"));
  EXPECT_EQ(prefs().string("ativaVolta"), "2");
  type("inputUsuario", kCoordenador.user);
  type("inputSenha", kCoordenador.password);
  ASSERT_TRUE(w().tap("btCreate"));

  ASSERT_TRUE(reach("telaPassword"));
  type("inputSenha1", "4321");
  type("inputSenha2", "4321");
  ASSERT_TRUE(w().tap("btCreate"));
  EXPECT_EQ(message(), "Senha criada com sucesso.");

  // Gets twice the default time because this wait also crosses the storage screen, which needs no
  // tap on its second pass.
  ASSERT_TRUE(reach("telaLivros", 20));
  EXPECT_EQ(visited, (std::vector<std::string>{"Inicio", "SD", "telaLogin", "telaPassword", "SD", "telaLivros"}));

  EXPECT_EQ(prefs().string("status"), "O");
  EXPECT_EQ(prefs().string("escola"), "escola");
  EXPECT_EQ(prefs().string("entrou1vez"), "entrou");
  EXPECT_EQ(prefs().string("usuario"), kCoordenador.user);
  EXPECT_EQ(prefs().string("dadosAluno"), kCoordenador.payload);
  EXPECT_EQ(prefs().string("livros"), "1-2-3");
  // The login password is expected in the credential store, with its preference left empty.
  EXPECT_EQ(prefs().string("senha"), "");
  EXPECT_EQ(w().credentials().secret("senha"), kCoordenador.password);
  EXPECT_TRUE(prefs().string("senha2").starts_with("$argon2id$"));
  // Checked by verifying rather than by comparing text, since an Argon2 string carries its own
  // salt.
  EXPECT_TRUE(service::confere_senha("4321", prefs().string("senha2")));
  EXPECT_EQ(prefs().string("CaminhoEscolhido"), root);
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_EQ(prefs().integer("ModoOnLine"), 0);
  EXPECT_EQ(prefs().integer("EscolherSDJa"), 1);
  // The second pass of the storage screen runs the book-list step again, which writes 0.
  EXPECT_EQ(prefs().integer("PediuPerm2"), 0);
  EXPECT_EQ(prefs().string("foiEscolhido"), "true");
  EXPECT_EQ(prefs().integer("LolyNao"), 1);
  EXPECT_EQ(prefs().integer("Midia"), 0);
  EXPECT_FALSE(prefs().has("Pri"));
  EXPECT_EQ(prefs().string("Permissoes"), "S");
  EXPECT_TRUE(prefs().string("LivrosDisponiveis").starts_with("1|Inglês 1|"));
  // Fits 223 one-digit entries with 222 commas between them: 223 + 222 = 445.
  EXPECT_EQ(prefs().string("versoesUsuario").size(), 445u);

  EXPECT_EQ(prefs().string("Save"), kSaveInicial);
  EXPECT_EQ(prefs().string("SaveLivro"), R"({"ListaDownload":[]})");
  EXPECT_EQ(prefs().string("SaveDownload"), R"({"ListaDownload":[]})");
}

}  // namespace
