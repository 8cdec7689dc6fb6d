// The three coordinator checks (VerificaUsuario before a storage change, Login2 before a
// download or a removal, LoginVideo before a video download) against the stand-in school
// server: every login outcome, the buttons' state, and where a coordinator's confirmation leads.
// The panels that live on other subsystems' screens sit on small host designs, and the screens
// they call back are stand-ins that implement the calls.

#include <tuple>

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/ControleMensagem.h"
#include "platform/scene/engine.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "screens/service/service_screen.h"
#include "service/ChecagemCoordenador.h"
#include "service/VerificaUsuario.h"
#include "service/autorizacoes.h"

namespace service_screens {
namespace {

using school_fixture::Account;

// The video catalogue underneath "telaSenhaLoginVideo".
class CatalogoFalso : public platform::Component, public service::DownloadVideoAutorizavel {
  ESTANTE_COMPONENT(CatalogoFalso)
 public:
  // Static because the scene loader creates the component from the design, so a test holds no
  // pointer to it. The count outlives the scene, and SetUp puts it back to zero.
  static inline int chamadas = 0;
  void ContinuaDownloadAutorizado() override { ++chamadas; }
};

// The removal list of the bookshelf or the downloaded-videos screen.
class RemocaoFalsa : public platform::Component, public service::RemocaoAutorizavel {
  ESTANTE_COMPONENT(RemocaoFalsa)
 public:
  // A test sets this before the panel's login is confirmed; EmModoLista hands it to the check,
  // which picks between list removal and single removal by it.
  static inline bool lista = false;
  // One counter for each kind of removal, so a call to the wrong one shows up as well as a missing
  // call.
  static inline int livros = 0, videos = 0;
  bool EmModoLista() const override { return lista; }
  void ExcluirLivros() override { ++livros; }
  void ExcluirLivrosVideo() override { ++videos; }
};

// The check's panel: the same object names on every host, as the real designs have them.
std::string panel(const std::string& type, const std::string& fields) {
  // The type goes into both the component and its two onClick handlers, so "Login2" yields
  // "Login2.CliqueOk" and "Login2.Voltar". The extra fields land right after the last built-in
  // field, so a non-empty string has to begin with a comma. Loading and Aviso start inactive,
  // which lets the tests read their activity as a result of the check.
  return R"({"name": "Painel", "rect": {"anchor": "stretch"}, "components": [{"type": "Image"},
      {"type": ")" + type + R"(", "Usuario": "Usuario", "Senha": "Senha", "Aviso": "Aviso", "BTOK": "BTOK",
       "Loading": "Loading", "BotaoVoltar": "BotaoVoltar")" + fields + R"(}],
    "children": [
      {"name": "Usuario", "rect": {"anchor": "top", "pos": [0, 100], "size": [500, 64]}, "components": [{"type": "InputField"}]},
      {"name": "Senha", "rect": {"anchor": "top", "pos": [0, 200], "size": [500, 64]}, "components": [{"type": "InputField", "password": true}]},
      {"name": "BTOK", "rect": {"anchor": "top", "pos": [150, 300], "size": [200, 64]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": ")" + type + R"(.CliqueOk"}]},
      {"name": "BotaoVoltar", "rect": {"anchor": "top", "pos": [-150, 300], "size": [200, 64]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": ")" + type + R"(.Voltar"}]},
      {"name": "Loading", "active": false, "rect": {"anchor": "top", "pos": [0, 400], "size": [200, 40]}, "components": [{"type": "Label", "text": "Aguarde..."}]},
      {"name": "Aviso", "active": false, "rect": {"anchor": "top", "pos": [0, 500], "size": [900, 100]}, "components": [{"type": "Label"}]}]})";
}

// The download screen's storage-change panel, hidden until its button shows it.
std::string storage_host(bool troca_armz) {
  // TrocaArmz is written as a bare JSON boolean; it decides whether the last user is pre-filled,
  // as the pre-fill test shows with both values.
  std::string p = panel("VerificaUsuario", std::string(R"(, "CanvasSenha": "CanvasSenha", "TrocaArmz": )") +
                                               (troca_armz ? "true" : "false"));
  // CanvasSenha starts inactive and holds the panel, so BTOK and Painel count as inactive until
  // the TrocaArmazenamento button has been tapped. The button sits outside that canvas, otherwise
  // it could not be tapped to open it.
  return R"({"objects": [{"name": "Tela", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas"}], "children": [
      {"name": "TrocaArmazenamento", "rect": {"anchor": "bottom", "pos": [0, -40], "size": [300, 64]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": "VerificaUsuario.TrocaArmazenamento"}]},
      {"name": "CanvasSenha", "active": false, "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas", "sort": 5}],
       "children": [)" + p + "]}]}]}";
}

// Builds Login2 over a removal list, with the two flags that steer where a coordinator goes.
// RemocaoFalsa sits on the root rather than in the panel, so hiding the panel leaves it active.
std::string login2_host(bool cena_download, bool cena_meus_video) {
  std::string flags = std::string(R"(, "Canvas": "Painel", "CenaDownload": )") + (cena_download ? "true" : "false") +
                      R"(, "CenaMeusVideo": )" + (cena_meus_video ? "true" : "false");
  return R"({"objects": [{"name": "Tela", "rect": {"anchor": "stretch"},
      "components": [{"type": "Canvas"}, {"type": "RemocaoFalsa"}], "children": [)" + panel("Login2", flags) + "]}]}";
}

// Holds no login of its own: the video check comes as a second scene loaded over this one.
const char* kCatalogHost = R"({"objects": [{"name": "Catalogo", "rect": {"anchor": "stretch"},
    "components": [{"type": "Canvas"}, {"type": "CatalogoFalso"}]}]})";

enum class Check { VerificaUsuario, Login2, LoginVideo };
// The order is tied to the names array in name_of, which is indexed by the enumerator's value:
// Three is 2 and gives "three_characters". A new kind needs its name at the same position.
enum class Kind { Transport, Zero, Three, Student, Teacher, Coordinator };

const char* name_of(Check c) {
  switch (c) {
    case Check::VerificaUsuario: return "VerificaUsuario";
    case Check::Login2: return "Login2";
    case Check::LoginVideo: return "LoginVideo";
  }
  return "";
}

const char* name_of(Kind k) {
  const char* names[] = {"transport_failure", "zero", "three_characters", "student", "teacher", "coordinator"};
  return names[static_cast<int>(k)];
}

// Maps a kind to the credentials that provoke it. Transport falls to the default and uses the
// valid coordinator account, so its failure can come from the injected fault alone and not from
// the password.
Account account_of(Kind k) {
  switch (k) {
    // A known user with a wrong password; the payload is empty because no successful answer is
    // expected.
    case Kind::Zero: return {"coordenador", "errada", ""};
    case Kind::Three: return kTres;
    case Kind::Student: return school_fixture::kAluno;
    case Kind::Teacher: return school_fixture::kProfessor;
    default: return school_fixture::kCoordenador;
  }
}

class CoordinatorChecks : public ServiceScreen {
 protected:
  // The base set-up has to come first, since it creates the world that w() returns. The counters
  // are static and would otherwise carry over from the previous test.
  void SetUp() override {
    ServiceScreen::SetUp();
    CatalogoFalso::chamadas = 0;
    RemocaoFalsa::lista = false;
    RemocaoFalsa::livros = RemocaoFalsa::videos = 0;
    // Each test has a new world with its own registry, so the fakes are added again, before any
    // design that names them is loaded.
    w().engine().registry().add<CatalogoFalso>();
    w().engine().registry().add<RemocaoFalsa>();
  }

  // Puts the check's panel on screen, as its host screen does.
  void open(Check c) {
    // Remembered because moved_on, refusal, not_coordinator and expect_shown all branch on the
    // check that is open.
    check_ = c;
    switch (c) {
      case Check::VerificaUsuario:
        host("download", storage_host(true));
        w().load("download");
        ASSERT_TRUE(w().tap("TrocaArmazenamento"));
        break;
      case Check::Login2:
        // No host is registered under this name, so the builder falls through to the real design.
        w().load("telaSenhaLogin2");
        break;
      case Check::LoginVideo:
        // The catalogue must be loaded first: the login is added over it, and a later plain load
        // would replace both.
        host("telaVideos", kCatalogHost);
        w().load("telaVideos");
        load_on_top("telaSenhaLoginVideo");
        break;
    }
    w().frame();
    ASSERT_TRUE(active("BTOK"));
    // Taken once the panel is up, so that moved_on measures from the check itself and not from the
    // scene before it.
    start_scene_ = w().scene();
  }

  bool moved_on() {
    // The video login is an additional scene, so leaving it keeps the scene name at "telaVideos".
    // For that check the unloading is what counts as moving on.
    return w().scene() != start_scene_ || (check_ == Check::LoginVideo && !w().loaded("telaSenhaLoginVideo"));
  }

  // Types the account, confirms, and waits until the check has answered.
  void confirm(const Account& a) {
    login("Usuario", "Senha", "BTOK", a);
    // Any one of four signs ends the wait, because no single one fits all outcomes: a teacher gets
    // a text while BTOK stays hidden, and a coordinator leaves with no text at all. BTOK counts as
    // "the button is back", so the wait depends on the check hiding it while it asks.
    ASSERT_TRUE(wait([&] { return active("BTOK") || active("Aviso") || !messages().empty() || moved_on(); }));
  }

  // What the screen shows for refused credentials and for another type of user.
  std::string refusal() const {
    // The storage check has its own wording; the two other checks share the texts of
    // ControleMensagem.
    return check_ == Check::VerificaUsuario ? VerificaUsuario::TextoRecusa() : ControleMensagem::MsgUsuarioIncorreto();
  }
  std::string not_coordinator() const {
    return check_ == Check::VerificaUsuario ? VerificaUsuario::kNaoCoordenador : ControleMensagem::MsgUsuarioNaoCoord;
  }
  // The notice or the message box, whichever this check uses.
  void expect_shown(const std::string& text) {
    // The storage check writes into its notice and must open no box. For the others, comparing the
    // whole vector demands exactly one box, so a doubled message fails too.
    if (check_ == Check::VerificaUsuario) {
      EXPECT_TRUE(active("Aviso"));
      EXPECT_EQ(label("Aviso"), text);
      EXPECT_TRUE(messages().empty());
    } else {
      EXPECT_EQ(messages(), std::vector<std::string>{text});
    }
  }

  Check check_ = Check::Login2;
  std::string start_scene_;
};

class CoordinatorCheckOutcome : public CoordinatorChecks, public ::testing::WithParamInterface<std::tuple<Check, Kind>> {};

// Runs 3 checks by 6 kinds of answer, 18 cases. The common part covers texts and buttons, and the
// part after the early return covers what a coordinator's confirmation changes.
TEST_P(CoordinatorCheckOutcome, NoticeButtonsAndNextScene) {
  auto [check, kind] = GetParam();
  // With "S" a download is waiting, which is what sends Login2 to the download scene. The next two
  // values differ from the expected end state, so the storage check has something to clear.
  w().prefs().set_string("TelaDownload", "S");
  w().prefs().set_string("CaminhoEscolhido", "/pasta/Orlan Audios/");
  w().prefs().set_integer("ModoOnLine", 1);
  open(check);
  // Set after the panel is open and before the confirmation, so the login request is the one that
  // meets it.
  if (kind == Kind::Transport) school().set_fault("login:reset:0");
  confirm(account_of(kind));

  switch (kind) {
    // A lost connection uses the notice in all three checks, even in those that otherwise open a
    // message box, and the user can retry at once.
    case Kind::Transport:
      EXPECT_TRUE(messages().empty());
      EXPECT_TRUE(active("Aviso"));
      EXPECT_EQ(label("Aviso"), ChecagemCoordenador::kErroConexao);
      EXPECT_TRUE(active("BTOK"));
      EXPECT_TRUE(interactable("BotaoVoltar"));
      EXPECT_FALSE(active("Loading"));
      // The notice is timed: 2.1 seconds later it is hidden and its text emptied.
      w().run_seconds(2.1);
      EXPECT_FALSE(active("Aviso"));
      EXPECT_EQ(label("Aviso"), "");
      break;
    case Kind::Zero:
    // A student is answered like a wrong password, with the refusal text and not the "not a
    // coordinator" one. Both buttons are usable straight away.
    case Kind::Student:
      expect_shown(refusal());
      EXPECT_TRUE(active("BTOK"));
      EXPECT_FALSE(active("Loading"));
      EXPECT_TRUE(interactable("BotaoVoltar"));
      break;
    case Kind::Three:
    // Valid users without the coordinator's role meet a pause: BTOK stays hidden and BotaoVoltar
    // disabled while the text is fresh, and both are back after 2.1 seconds. Checking before and
    // after the interval proves that the lock exists and that it ends.
    case Kind::Teacher:
      expect_shown(not_coordinator());
      EXPECT_FALSE(active("Loading"));
      EXPECT_FALSE(active("BTOK"));
      EXPECT_FALSE(interactable("BotaoVoltar"));
      w().run_seconds(2.1);
      EXPECT_TRUE(active("BTOK"));
      EXPECT_TRUE(interactable("BotaoVoltar"));
      EXPECT_FALSE(active("Aviso"));
      break;
    case Kind::Coordinator:
      EXPECT_TRUE(messages().empty());
      break;
  }
  const bool coordinator = kind == Kind::Coordinator;
  // Compared as a boolean, so it fails both when a coordinator stays and when anyone else gets
  // through.
  EXPECT_EQ(moved_on(), coordinator);
  // DigitouSenha records a confirmed coordinator for Login2 and LoginVideo. The storage check
  // leaves it false even on success.
  EXPECT_EQ(ControleInfos::DigitouSenha, coordinator && check != Check::VerificaUsuario);
  if (!coordinator) return;
  auto& p = w().prefs();
  switch (check) {
    case Check::VerificaUsuario:
      // Confirming a storage change starts over at the first scene of the build list, with the
      // chosen folder and the online mode forgotten.
      EXPECT_EQ(w().scene(), w().engine().scenes().build_list().front());
      EXPECT_EQ(p.string("foiEscolhido"), "false");
      EXPECT_EQ(p.integer("EscolherSDJa"), 0);
      EXPECT_EQ(p.string("CaminhoEscolhido"), "");
      EXPECT_EQ(p.integer("ModoOnLine"), 0);
      break;
    case Check::Login2:
      EXPECT_EQ(w().scene(), "download");
      // The waiting mark is used up and the start mark is set: TelaDownload goes from "S" to "N"
      // while ComecaDownload becomes "S".
      EXPECT_EQ(p.string("TelaDownload"), "N");
      EXPECT_EQ(p.string("ComecaDownload"), "S");
      break;
    case Check::LoginVideo:
      // The catalogue stays loaded underneath, the login is gone, and the download is continued
      // exactly once.
      EXPECT_EQ(w().scene(), "telaVideos");
      EXPECT_FALSE(w().loaded("telaSenhaLoginVideo"));
      EXPECT_EQ(CatalogoFalso::chamadas, 1);
      break;
  }
}

// The generator joins the two names with an underscore, for example "Login2_zero". GoogleTest
// accepts letters, digits and underscores here, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, CoordinatorCheckOutcome,
    ::testing::Combine(::testing::Values(Check::VerificaUsuario, Check::Login2, Check::LoginVideo),
                       ::testing::Values(Kind::Transport, Kind::Zero, Kind::Three, Kind::Student, Kind::Teacher,
                                         Kind::Coordinator)),
    [](const ::testing::TestParamInfo<std::tuple<Check, Kind>>& info) {
      return std::string(name_of(std::get<0>(info.param))) + "_" + name_of(std::get<1>(info.param));
    });

// Four openings in one world, all with the same remembered user. The two VerificaUsuario rows
// differ in TrocaArmz alone, which pins the empty field on that flag.
TEST_F(CoordinatorChecks, TheLastUserIsPreFilledExceptOnTheStoragePath) {
  w().prefs().set_string("usuario", "professor");
  struct Case {
    const char* what;
    std::function<void()> open;
    std::string want;
  } cases[] = {
      {"Login2", [&] { w().load("telaSenhaLogin2"); }, "professor"},
      {"LoginVideo", [&] { host("telaVideos", kCatalogHost); w().load("telaVideos"); load_on_top("telaSenhaLoginVideo"); }, "professor"},
      {"VerificaUsuario", [&] { host("download", storage_host(false)); w().load("download"); w().tap("TrocaArmazenamento"); }, "professor"},
      {"VerificaUsuario TrocaArmz", [&] { host("download", storage_host(true)); w().load("download"); w().tap("TrocaArmazenamento"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    w().frame();
    // A missing field would read "<no field>", so the empty expectation still proves that the
    // field is there.
    EXPECT_EQ(field_text("Usuario"), c.want);
  }
}

TEST_F(CoordinatorChecks, BackButtons) {
  // An entry is put in so that the emptying of ListaTemp on the way back can be seen.
  ControleLivros::ListaTemp.push_back({"1", "Inglês 1", "3", 0, "/x/"});
  w().prefs().set_string("TelaDownload", "S");
  w().load("telaSenhaLogin2");
  ASSERT_TRUE(w().tap("BotaoVoltar"));
  EXPECT_EQ(w().scene(), "download");  // back to the waiting download, without starting it
  EXPECT_EQ(w().prefs().string("TelaDownload"), "S");
  EXPECT_NE(w().prefs().string("ComecaDownload"), "S");
  EXPECT_TRUE(ControleLivros::ListaTemp.empty());

  // The same back button with nothing waiting: TelaDownload is "N", so the panel is just hidden
  // and the scene stays.
  host("telaLivros", login2_host(false, false));
  w().prefs().set_string("TelaDownload", "N");
  w().load("telaLivros");
  ASSERT_TRUE(w().tap("BotaoVoltar"));
  EXPECT_FALSE(active("Painel"));
  EXPECT_EQ(w().scene(), "telaLivros");

  host("download", storage_host(true));
  w().load("download");
  ASSERT_TRUE(w().tap("TrocaArmazenamento"));
  // Added after the panel is open, so the back button is what has to empty the list.
  ControleLivros::ListaTemp.push_back({"2", "Inglês 2", "2", 0, "/x/"});
  ASSERT_TRUE(w().tap("BotaoVoltar"));
  EXPECT_FALSE(active("Painel"));
  EXPECT_TRUE(ControleLivros::ListaTemp.empty());

  host("telaVideos", kCatalogHost);
  w().load("telaVideos");
  load_on_top("telaSenhaLoginVideo");
  ASSERT_TRUE(w().tap("BotaoVoltar"));
  EXPECT_FALSE(w().loaded("telaSenhaLoginVideo"));
  EXPECT_EQ(CatalogoFalso::chamadas, 0);

  // Escape leaves the video login as its back button does, over the same catalogue.
  load_on_top("telaSenhaLoginVideo");
  w().settle_taps();
  ASSERT_TRUE(w().input().key_escape());
  w().frame();
  EXPECT_FALSE(w().loaded("telaSenhaLoginVideo"));
  EXPECT_TRUE(w().loaded("telaVideos"));
  EXPECT_EQ(CatalogoFalso::chamadas, 0);
}

// A refused password must not trap the user: after dismissing the refusal, back leaves the check
// exactly as it does before any attempt.
class BackAfterRefusal : public CoordinatorChecks, public ::testing::WithParamInterface<Check> {};

// Uses the student because that refusal leaves BotaoVoltar enabled at once; a teacher's answer
// would disable it for about two seconds.
TEST_P(BackAfterRefusal, LeavesTheCheck) {
  w().prefs().set_string("TelaDownload", "S");
  open(GetParam());
  confirm(school_fixture::kAluno);
  expect_shown(refusal());
  // The storage check shows its refusal in the notice, which has no box to close.
  if (GetParam() != Check::VerificaUsuario) {
    ASSERT_TRUE(w().tap("BtnOk"));  // the message box covers the screen until dismissed
  }
  ASSERT_TRUE(w().tap("BotaoVoltar"));
  w().frame();
  switch (GetParam()) {
    case Check::VerificaUsuario: EXPECT_FALSE(active("Painel")); break;
    case Check::Login2: EXPECT_EQ(w().scene(), "download"); break;
    case Check::LoginVideo:
      EXPECT_FALSE(w().loaded("telaSenhaLoginVideo"));
      EXPECT_EQ(CatalogoFalso::chamadas, 0);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Each, BackAfterRefusal,
                         ::testing::Values(Check::VerificaUsuario, Check::Login2, Check::LoginVideo),
                         [](const ::testing::TestParamInfo<Check>& info) { return std::string(name_of(info.param)); });

// Where Login2 leads a coordinator, by its design flags and the work that waits.
struct Lead {
  // The test's name in the output, so it is limited to letters, digits and underscores. The fields
  // up to lista are the set-up; those from scene on are what is expected.
  const char* what;
  bool cena_download, cena_meus_video;
  const char* tela_download;
  const char* cena_excluir;
  bool lista;
  const char* scene;
  int livros, videos;
  const char* apagar;
  // Compared when the scene is still "telaLivros"; in rows that leave it, the value is not read.
  bool panel_shown;
};

class Login2Lead : public CoordinatorChecks, public ::testing::WithParamInterface<Lead> {};

TEST_P(Login2Lead, TheCoordinatorGoesOn) {
  const Lead& c = GetParam();
  // Flag and preferences are in place before the scene loads, so they hold from the check's
  // start-up onwards.
  RemocaoFalsa::lista = c.lista;
  w().prefs().set_string("TelaDownload", c.tela_download);
  w().prefs().set_string("CenaExcluirLivro", c.cena_excluir);
  host("telaLivros", login2_host(c.cena_download, c.cena_meus_video));
  w().load("telaLivros");
  login("Usuario", "Senha", "BTOK", school_fixture::kCoordenador);
  // open is not used here, so start_scene_ is empty and confirm would take the test as moved on at
  // once. The test waits for DigitouSenha instead, then gives one more frame for what follows from
  // it.
  ASSERT_TRUE(wait([&] { return ControleInfos::DigitouSenha; }));
  w().frame();
  EXPECT_EQ(w().scene(), c.scene);
  EXPECT_EQ(RemocaoFalsa::livros, c.livros);
  EXPECT_EQ(RemocaoFalsa::videos, c.videos);
  EXPECT_EQ(w().prefs().string("ApagarLivro"), c.apagar);
  if (w().scene() == "telaLivros") {
    EXPECT_EQ(active("Painel"), c.panel_shown);
  }
}

// The rows show the precedence. With both a download and a removal waiting, cena_meus_video wins
// and removes one video, and otherwise the download goes first. With TelaDownload "N" a removal
// runs: in list mode ExcluirLivros is called once, in single mode ApagarLivro becomes "S". When
// nothing waits the panel stays up.
INSTANTIATE_TEST_SUITE_P(
    Table, Login2Lead,
    ::testing::Values(Lead{"my_videos", false, true, "S", "S", false, "telaLivrosVideo", 0, 1, "", false},
                      Lead{"download_flag", true, false, "S", "S", false, "download", 0, 0, "", false},
                      Lead{"waiting_download", false, false, "S", "S", false, "download", 0, 0, "", false},
                      Lead{"list_removal", false, false, "N", "S", true, "telaLivros", 1, 0, "", false},
                      Lead{"single_removal", false, false, "N", "S", false, "telaLivros", 0, 0, "S", false},
                      Lead{"nothing_waits", false, false, "N", "N", false, "telaLivros", 0, 0, "", true}),
    [](const ::testing::TestParamInfo<Lead>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace service_screens
