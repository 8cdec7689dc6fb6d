// The storage screen "SD": the three storage methods, the folder list, failed choices, and the
// book-list refresh of a returning user, against the stand-in school over TLS.

#include <filesystem>
#include <fstream>

#include "core/ControleInfos.h"
#include "core/ControleMensagem.h"
#include "core/Estaticos.h"
#include "core/estado.h"
#include "log/log_lines.h"
#include "platform/net/http.h"
#include "platform/host/screen.h"
#include "platform/store/preferences.h"
#include "sd_world.h"
#include "service/LivrosZelvo.h"
#include "storage/DetectarSD.h"
#include "storage/versoes_usuario.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;

void make_file(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

class SDScreen : public SDWorld {
 protected:
  platform::store::Preferences& prefs() { return w().prefs(); }
  // Loads the screen and runs its first frames: the start-up hooks, then the layouts of the
  // panel they showed.
  void open_sd() {
    w().load("SD");
    w().frame();
    w().frame();
  }
  bool choice_shown() {
    platform::Object* panel = w().find("CanvasSel");
    return panel && panel->active_in_hierarchy();
  }
  // Runs until the scene changes; then a while longer, to see that no other load follows.
  void expect_single_load_to(const std::string& scene) {
    std::int64_t before = w().engine().scenes().loads_done();
    ASSERT_TRUE(w().run_until([&] { return w().scene() == scene; }, 10)) << "still on " << w().scene();
    w().run_seconds(1.5);
    EXPECT_EQ(w().scene(), scene);
    EXPECT_EQ(w().engine().scenes().loads_done(), before + 1);
  }
};

struct Metodo {
  const char* nome;
  int id;
  const char* pasta;
  int modo_online;
};

class StorageMethod : public SDScreen, public testing::WithParamInterface<Metodo> {};

TEST_P(StorageMethod, WritesTheChoiceThenRoutesToLoginOnce) {
  const Metodo& m = GetParam();
  open_sd();
  ASSERT_TRUE(choice_shown());
  EXPECT_EQ(prefs().integer("Midia"), 0);
  EXPECT_TRUE(prefs().has("Midia"));

  ASSERT_TRUE(w().tap("SelecionaMetodo" + std::to_string(m.id)));
  std::string root = data() + m.pasta;
  EXPECT_EQ(prefs().string("CaminhoEscolhido"), root);
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_EQ(prefs().integer("ModoOnLine"), m.modo_online);
  EXPECT_EQ(Estaticos::OnLine(), m.modo_online == 1);
  EXPECT_EQ(prefs().integer("EscolherSDJa"), 1);
  EXPECT_EQ(prefs().integer("PediuPerm2"), 1);  // after the 0 of the book-list step
  EXPECT_EQ(prefs().string("foiEscolhido"), "true");
  EXPECT_EQ(prefs().integer("LolyNao"), 1);
  EXPECT_EQ(prefs().string("versoesUsuario"), storage::versoes_padrao());
  EXPECT_FALSE(choice_shown());

  // Several routing tasks run; the first load wins and nothing loads after it.
  expect_single_load_to("telaLogin");
  EXPECT_EQ(prefs().string("ativaVolta"), "2");
}

INSTANTIATE_TEST_SUITE_P(Metodos, StorageMethod,
                         testing::Values(Metodo{"internal", 0, "/Orlan Audios/", 0},
                                         Metodo{"online", 2, "/Online/", 1}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A coordinator's storage change leaves the root written as "": the choice comes back, and
// nothing refreshes or routes until a method is picked.
TEST_F(SDScreen, AnEmptyStoredRootShowsTheChoiceAgain) {
  prefs().set_string("CaminhoEscolhido", "");
  prefs().set_string("entrou1vez", "entrou");
  open_sd();
  EXPECT_TRUE(choice_shown());
  w().run_seconds(1.5);
  EXPECT_EQ(w().scene(), "SD");
  EXPECT_EQ(w().engine().find_component<DetectarSD>()->running_tasks(), 0u);
}

TEST_F(SDScreen, SdCardOnAndroidIsTheFirstMountPointWithTheAppFolder) {
  android();
  fs::create_directories(device("/storage/sdcard1"));
  fs::create_directories(device("/sdcard"));
  open_sd();
  ASSERT_TRUE(w().tap("SelecionaMetodo1"));
  std::string mount = device("/storage/sdcard1");
  EXPECT_EQ(prefs().string("CaminhoEscolhido"), mount + "/Orlan Audios/");
  EXPECT_TRUE(fs::is_directory(mount + "/Orlan Audios/"));
  EXPECT_TRUE(fs::is_directory(mount + "/Android/data/" + w().settings().application_id));
  EXPECT_FALSE(fs::exists(device("/sdcard/Android")));
  EXPECT_EQ(prefs().integer("ModoOnLine"), 0);
  expect_single_load_to("telaLogin");
}

// A choice that cannot be carried out says why and leaves the panel up; the root is not
// recorded, so a later launch offers the choice again.
struct Falha {
  const char* nome;
  int id;
  bool android;
  const char* mount;     // a device folder to create, or ""
  const char* obstacle;  // a file below the data folder ("d:...") or the device ("m:...")
  const std::string* message;
};

class FailedChoice : public SDScreen, public testing::WithParamInterface<Falha> {};

TEST_P(FailedChoice, ShowsTheMessageAndKeepsThePanel) {
  const Falha& f = GetParam();
  if (f.android) android();
  if (*f.mount) fs::create_directories(device(f.mount));
  std::string obstacle = f.obstacle;
  if (obstacle.starts_with("d:")) make_file(data() + obstacle.substr(2));
  if (obstacle.starts_with("m:")) make_file(device(obstacle.substr(2)));
  prefs().set_integer("ModoOnLine", 7);
  open_sd();
  ASSERT_TRUE(w().tap("SelecionaMetodo" + std::to_string(f.id)));
  EXPECT_EQ(message(), *f.message);
  EXPECT_TRUE(choice_shown());
  EXPECT_EQ(prefs().integer("LolyNao"), 1);
  EXPECT_FALSE(prefs().has("CaminhoEscolhido"));
  EXPECT_FALSE(prefs().has("EscolherSDJa"));
  EXPECT_EQ(prefs().integer("ModoOnLine"), 7);
  w().run_seconds(1);
  EXPECT_EQ(w().scene(), "SD");
  EXPECT_EQ(w().engine().find_component<DetectarSD>()->running_tasks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, FailedChoice,
    testing::Values(
        Falha{"internal_root_is_a_file", 0, false, "", "d:/Orlan Audios", &ControleInfos::MsgFalhaPasta},
        Falha{"online_root_is_a_file", 2, false, "", "d:/Online", &ControleInfos::MsgFalhaPasta},
        Falha{"sd_app_folder_cannot_be_made", 1, true, "/storage/sdcard0", "m:/storage/sdcard0/Android",
              &ControleInfos::MsgFalhaPasta},
        Falha{"sd_root_cannot_be_made", 1, true, "/storage/sdcard0", "m:/storage/sdcard0/Orlan Audios",
              &ControleInfos::MsgFalhaPasta},
        Falha{"sd_on_the_desktop", 1, false, "/storage/sdcard0", "", &ControleMensagem::MsgFalhaCaminhoAudios},
        Falha{"no_card_on_android", 1, true, "", "", &ControleMensagem::MsgFalhaCaminhoAudios}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(SDScreen, SdOnTheDesktopClearsTheSavedContentFolder) {
  ControleInfos::StrSave.CaminhoPasta = "/antiga";
  open_sd();
  ASSERT_TRUE(w().tap("SelecionaMetodo1"));
  EXPECT_EQ(ControleInfos::StrSave.CaminhoPasta, "");
  EXPECT_NE(prefs().string("Save").find("\"CaminhoPasta\":\"\""), std::string::npos);
}

TEST_F(SDScreen, FolderEntryInternaIsThePrivateFolderItself) {
  prefs().set_integer("ModoOnLine", 1);
  open_sd();
  ASSERT_TRUE(w().tap("EscolheuSD0"));  // its label holds "Interna"
  EXPECT_EQ(prefs().string("CaminhoEscolhido"), data());
  EXPECT_FALSE(fs::exists(data() + "/Orlan Audios"));
  EXPECT_EQ(prefs().integer("ModoOnLine"), 1);
  EXPECT_EQ(prefs().string("foiEscolhido"), "true");
  EXPECT_EQ(prefs().integer("EscolherSDJa"), 1);
  EXPECT_EQ(prefs().integer("PediuPerm2"), 0);
  expect_single_load_to("telaLogin");
}

TEST_F(SDScreen, FolderEntryLabels) {
  open_sd();
  auto* sd = w().engine().find_component<DetectarSD>();
  struct {
    std::string qual, root;
  } casos[] = {
      {"Memória Interna do aparelho", data()},
      {"xInternax", data()},
      {"Pasta interna", "Pasta interna"},  // the match is case-sensitive
      {"/mnt/sdcard", device("/mnt/sdcard")},
  };
  for (auto& c : casos) {
    sd->EscolheuSD(c.qual);
    EXPECT_EQ(prefs().string("CaminhoEscolhido"), c.root) << c.qual;
  }
  EXPECT_FALSE(fs::exists(device("/mnt/sdcard")));
}

class ReturningUser : public SDScreen {
 protected:
  void SetUp() override {
    SDScreen::SetUp();
    root = data() + "/Orlan Audios/";
    fs::create_directories(root);
    prefs().set_string("CaminhoEscolhido", root);
    prefs().set_string("entrou1vez", "entrou");
    prefs().set_integer("EscolherSDJa", 1);
    prefs().set_string("LivrosDisponiveis", "9|Antigo|a|b|c|d|e|f|1|*");
  }
  std::string root;
};

TEST_F(ReturningUser, RefreshesTheBookListThenOpensTheShelf) {
  fs::create_directories(root + "modulo2");
  open_sd();
  EXPECT_FALSE(choice_shown());
  expect_single_load_to("telaLivros");
  std::string list = prefs().string("LivrosDisponiveis");
  EXPECT_TRUE(list.starts_with("1|Inglês 1|")) << list;
  EXPECT_TRUE(list.ends_with("*")) << list;
  EXPECT_EQ(list.find('{'), std::string::npos);
  ASSERT_EQ(LivrosZelvo::Livros.size(), 4u);  // three books and the empty piece after the last "*"
  EXPECT_EQ(LivrosZelvo::Livros.back(), "");
  EXPECT_EQ(prefs().string("caminhos"), "");
  EXPECT_EQ(prefs().string("foiEscolhido"), "true");
  EXPECT_EQ(prefs().string("versoesUsuario"), storage::versoes_padrao());
}

// The media type read from "Midia" at the screen's start is the one the routing task goes by.
TEST_F(ReturningUser, TheStoredMediaTypePicksTheFirstScreen) {
  const struct {
    int midia;
    const char* scene;
  } casos[] = {{0, "telaLivros"}, {1, "download"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.midia);
    prefs().set_integer("Midia", c.midia);
    open_sd();
    ASSERT_TRUE(w().run_until([&] { return w().scene() != "SD"; }, 10));
    EXPECT_EQ(w().scene(), c.scene);  // the first scene after the storage screen
  }
}

struct FalhaLista {
  const char* nome;
  const char* fault;
  bool root_exists;
  const char* status;
};

class BookListFailure : public ReturningUser, public testing::WithParamInterface<FalhaLista> {};

TEST_P(BookListFailure, SaysSoAndGoesOnWithTheStoredList) {
  const FalhaLista& f = GetParam();
  school().set_fault(f.fault);
  if (!f.root_exists) fs::remove_all(root);
  open_sd();
  ASSERT_TRUE(w().run_until([&] { return label("txtLoading") == f.status; }, 10)) << label("txtLoading");
  expect_single_load_to("telaLivros");
  EXPECT_EQ(prefs().string("LivrosDisponiveis"), "9|Antigo|a|b|c|d|e|f|1|*");
  EXPECT_EQ(LivrosZelvo::Livros.front(), "9|Antigo|a|b|c|d|e|f|1|");
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, BookListFailure,
    testing::Values(FalhaLista{"error_status", "books:status:500", true, "Buscando atualizações de livros, aguarde..."},
                    FalhaLista{"answer_without_brace", "books:no-brace", true,
                               "Buscando atualizações de livros, aguarde..."},
                    FalhaLista{"root_missing", "books:status:503", false, "Dados não encontrado, recarregando"}),
    [](const auto& i) { return std::string(i.param.nome); });

struct PedidoSemFim {
  const char* nome;
  const char* fault;
  const char* status;  // the status the book list's failure shows; nullptr when the list arrives
};

// A request of the pass that would never end (silent, trickling) or whose answer is too large ends
// within its bound and fails as a lost connection would: the pass goes on to the shelf, the stored
// list kept when the list itself failed, and the log stays small. The stall and total bounds are
// shortened for the test; the body bound is the client's own.
class StuckRequest : public ReturningUser, public testing::WithParamInterface<PedidoSemFim> {
 protected:
  void SetUp() override {
    ReturningUser::SetUp();
    platform::net::HttpOptions options = w().http_options();
    options.text.stall_seconds = 1;
    options.text.total_seconds = 3;
    w().use_http(options);
  }
};

TEST_P(StuckRequest, FailsWithinItsBoundAndThePassGoesOn) {
  const PedidoSemFim& p = GetParam();
  school().set_fault(p.fault);
  test_support::LogLines log;
  open_sd();
  if (p.status) {
    ASSERT_TRUE(w().run_until([&] { return label("txtLoading") == p.status; }, 10)) << label("txtLoading");
  }
  expect_single_load_to("telaLivros");
  const std::string list = prefs().string("LivrosDisponiveis");
  if (p.status)
    EXPECT_EQ(list, "9|Antigo|a|b|c|d|e|f|1|*");
  else
    EXPECT_TRUE(list.starts_with("1|Inglês 1|")) << list;
  std::size_t logged = 0;
  for (const auto& line : log.lines()) logged += line.size();
  EXPECT_LT(logged, 64u * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Rotas, StuckRequest,
    testing::Values(PedidoSemFim{"book_list_over_its_bound", "books:huge:64", "Buscando atualizações de livros, aguarde..."},
                    PedidoSemFim{"book_list_stalled", "books:stall:10", "Buscando atualizações de livros, aguarde..."},
                    PedidoSemFim{"book_list_trickled", "books:trickle:200", "Buscando atualizações de livros, aguarde..."},
                    PedidoSemFim{"paths_stalled", "caminhos:stall:0", nullptr},
                    PedidoSemFim{"paths_over_its_bound", "caminhos:huge:64", nullptr},
                    PedidoSemFim{"version_stalled", "version:stall:0", nullptr},
                    PedidoSemFim{"version_trickled", "version:trickle:200", nullptr}),
    [](const auto& i) { return std::string(i.param.nome); });

// No network at all: the paths file, the book list and the content version all fail, and the
// pass still ends on the shelf with the list stored earlier.
TEST_F(ReturningUser, WithoutANetworkTheStoredListLeadsToTheShelf) {
  w().ajustes().production_server.port = 1;  // nothing listens there
  open_sd();
  expect_single_load_to("telaLivros");
  EXPECT_EQ(prefs().string("LivrosDisponiveis"), "9|Antigo|a|b|c|d|e|f|1|*");
  EXPECT_EQ(prefs().string("caminhos"), "");
}

TEST_F(ReturningUser, UnreadableVersionListIsReportedAndRoutingGoesOn) {
  prefs().set_string("versoesUsuario", "1,x");
  open_sd();
  ASSERT_TRUE(w().run_until(
      [&] { return label("txtLoading") == "Error 16: Falha ao buscar os livros do aluno. \n Entre em contato com a fundação."; },
      10));
  expect_single_load_to("telaLivros");
  EXPECT_EQ(prefs().string("versoesUsuario"), "1,x," + storage::versoes_padrao().substr(0, 199));
}

TEST_F(ReturningUser, StartWritesMediaTypeVideoListAndDefaults) {
  prefs().set_integer("Midia", 1);
  prefs().set_string("LivrosLista", "linha zero\nlinha um");
  prefs().set_integer("PriPri", 1);
  open_sd();
  EXPECT_EQ(Estaticos::TIPOdeMIDIA(), Estaticos::VIDEO);
  EXPECT_EQ(Estaticos::LivrosVideo(), (std::vector<std::string>{"linha zero", "linha um"}));
  EXPECT_EQ(prefs().integer("PriPri"), 0);
  EXPECT_TRUE(core::tela().never_sleep());
  EXPECT_EQ(prefs().string("caminhos"),
            "/mnt/sdcard,/mnt/external_sd,/mnt/extsd,/sdcard,/storage/sdcard0,/storage/sdcard1,"
            "/storage/extSdCard,/susbcard0,/susbcard1");
  EXPECT_FALSE(Estaticos::OnLine());
}

}  // namespace
}  // namespace storage_test
