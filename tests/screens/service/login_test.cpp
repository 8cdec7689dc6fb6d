// The main login screen against the stand-in school server over TLS: every outcome of a login,
// what it leaves in the preference and credential stores, and values that must reach the
// server intact.

#include "core/ControleMensagem.h"
#include "log/log_lines.h"
#include "platform/net/http.h"
#include "platform/store/credentials.h"
#include "platform/store/preferences.h"
#include "screens/service/service_screen.h"

namespace service_screens {
namespace {

using school_fixture::Account;

class MainLogin : public ServiceScreen {
 protected:
  void SetUp() override {
    ServiceScreen::SetUp();
    w().load("telaLogin");
    ASSERT_EQ(w().scene(), "telaLogin");
  }
  // Logs in and waits for the screen to settle: another scene, or the button back.
  void log_in(const Account& account) {
    login("inputUsuario", "inputSenha", "btCreate", account);
    ASSERT_TRUE(wait([&] { return w().scene() != "telaLogin" || active("btCreate"); }));
  }
};

TEST_F(MainLogin, StartsWithTheButtonAndWithoutTheBusyIndicator) {
  EXPECT_TRUE(active("btCreate"));
  EXPECT_FALSE(active("loading"));
  EXPECT_FALSE(active("aviso"));
}

enum class Message { None, SemNet, UsuarioIncorreto };

std::string text_of(Message m) {
  switch (m) {
    case Message::SemNet: return ControleMensagem::MsgSemNet;
    case Message::UsuarioIncorreto: return ControleMensagem::MsgUsuarioIncorreto();
    case Message::None: break;
  }
  return "";
}

struct Outcome {
  const char* what;
  Account account;
  const char* fault;
  Message message;
  const char* scene;
  const char* status;
  const char* livros;
};

class MainLoginOutcome : public MainLogin, public ::testing::WithParamInterface<Outcome> {};

TEST_P(MainLoginOutcome, MessageButtonsNextSceneAndWhatIsRecorded) {
  const Outcome& c = GetParam();
  if (*c.fault) school().set_fault(c.fault);
  log_in(c.account);
  EXPECT_EQ(w().scene(), c.scene);
  if (c.message == Message::None)
    EXPECT_TRUE(messages().empty());
  else
    EXPECT_EQ(messages(), std::vector<std::string>{text_of(c.message)});
  const bool accepted = w().scene() != "telaLogin";
  if (!accepted) {
    EXPECT_TRUE(active("btCreate"));
    EXPECT_FALSE(active("loading"));
    EXPECT_TRUE(active("aviso"));
  }
  auto& p = w().prefs();
  EXPECT_EQ(p.string("entrou1vez"), accepted ? "entrou" : "");
  EXPECT_EQ(p.string("status"), c.status);
  EXPECT_EQ(p.string("livros"), c.livros);
  EXPECT_EQ(p.string("usuario"), accepted ? c.account.user : "");
  EXPECT_EQ(p.string("dadosAluno"), accepted ? c.account.payload : "");
  EXPECT_EQ(p.string("escola"), std::string(c.status) == "O" ? "escola" : "");
  EXPECT_EQ(w().credentials().secret("senha"), accepted ? c.account.password : "");
  EXPECT_FALSE(p.has("senha"));  // the password never goes into the preference store
}

const Account kWrongPassword{"coordenador", "errada", ""};

INSTANTIATE_TEST_SUITE_P(
    Table, MainLoginOutcome,
    ::testing::Values(
        Outcome{"transport_failure", school_fixture::kCoordenador, "login:reset:0", Message::SemNet, "telaLogin", "", ""},
        Outcome{"error_status", school_fixture::kCoordenador, "login:status:500", Message::SemNet, "telaLogin", "", ""},
        Outcome{"page_without_Label1", school_fixture::kCoordenador, "login:no-label", Message::SemNet, "telaLogin", "", ""},
        Outcome{"zero", kWrongPassword, "", Message::UsuarioIncorreto, "telaLogin", "", ""},
        Outcome{"three_characters", kTres, "", Message::None, "download", "", ""},
        Outcome{"student", school_fixture::kAluno, "", Message::UsuarioIncorreto, "telaLogin", "", ""},
        Outcome{"teacher", school_fixture::kProfessor, "", Message::None, "download", "P", "1-2"},
        Outcome{"coordinator", school_fixture::kCoordenador, "", Message::None, "telaPassword", "O", "1-2-3"}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.what); });

// An answer too large, one that stops and one that trickles on: each ends within its bound and the
// login fails as a connection does, the log staying small. The stall and total bounds are
// shortened for the test; the body bound is the client's own.
TEST_F(MainLogin, AnAnswerOverItsBoundsIsAFailedConnection) {
  const struct {
    const char* fault;
    const char* reason;
  } cases[] = {
      {"login:huge:64", "larger than"},
      {"login:stall:10", "no data for 1 s"},
      {"login:trickle:200", "Timeout was reached"},
  };
  platform::net::HttpOptions options = w().http_options();
  options.text.stall_seconds = 1;
  options.text.total_seconds = 3;
  w().use_http(options);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    school().set_fault(c.fault);
    test_support::LogLines log;
    log_in(school_fixture::kCoordenador);
    EXPECT_EQ(w().scene(), "telaLogin");
    EXPECT_EQ(messages(), std::vector<std::string>{ControleMensagem::MsgSemNet});
    EXPECT_TRUE(log.mention(c.reason));
    std::size_t logged = 0;
    for (const auto& line : log.lines()) logged += line.size();
    EXPECT_LT(logged, 64u * 1024);
    ASSERT_TRUE(w().tap("BtnOk"));
  }
}

TEST_F(MainLogin, AnUnreachableServerIsAFailedConnection) {
  w().ajustes().production_server.port = 1;  // nothing listens there
  log_in(school_fixture::kProfessor);
  EXPECT_EQ(w().scene(), "telaLogin");
  EXPECT_EQ(messages(), std::vector<std::string>{ControleMensagem::MsgSemNet});
}

TEST_F(MainLogin, NamesAndPasswordsWithSymbolsAndAccentsReachTheServerIntact) {
  log_in(kEspecial);
  EXPECT_EQ(w().scene(), "telaPassword");  // the server matched name and password exactly
  EXPECT_EQ(w().prefs().string("usuario"), kEspecial.user);
  EXPECT_EQ(w().credentials().secret("senha"), kEspecial.password);
}

TEST_F(MainLogin, AnEmptyFieldIsRefusedAndTheButtonComesBackForAnotherTry) {
  type("inputUsuario", "professor");
  ASSERT_TRUE(w().tap("btCreate"));
  ASSERT_TRUE(wait([&] { return active("btCreate"); }));
  EXPECT_EQ(messages(), std::vector<std::string>{ControleMensagem::MsgUsuarioIncorreto()});
  ASSERT_TRUE(w().tap("BtnOk"));  // the box covers the screen until it is closed
  EXPECT_TRUE(messages().empty());
  log_in(school_fixture::kProfessor);
  EXPECT_EQ(w().scene(), "download");
}

TEST_F(MainLogin, BackGoesToTheBookshelf) {
  ASSERT_TRUE(w().tap("voltar"));
  EXPECT_EQ(w().scene(), "telaLivros");
}

}  // namespace
}  // namespace service_screens
