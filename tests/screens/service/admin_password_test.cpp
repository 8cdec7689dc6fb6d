// The administrator password screens: creating it after a coordinator's login, checking it
// before the exams, the bookshelf's check before a removal (on a small host design), and a
// clear-text value of an earlier version converted at launch.

#include "core/ControleMensagem.h"
#include "platform/scene/object.h"
#include "platform/store/credentials.h"
#include "platform/store/preferences.h"
#include "platform/widgets/label.h"
#include "screens/service/service_screen.h"
#include "service/VerificaSenhaAdm.h"
#include "service/senha_adm.h"
#include "service/telaPassword.h"

namespace service_screens {
namespace {

// One attempt at creating the password: the two entries, the stored first-access mark and the
// expected outcome. The scene is left empty for refused attempts because the test returns before
// reading it.
struct Creation {
  const char* what;
  const char* first;
  const char* second;
  const char* primeiro_acesso;
  bool created;
  const char* scene;
};

class PasswordCreation : public ServiceScreen, public ::testing::WithParamInterface<Creation> {};

// A refused attempt must leave no trace but its message: nothing stored, no blocker, no change of
// scene. An accepted one stores a hash and moves on after a short delay.
TEST_P(PasswordCreation, MessageStoredFormAndNextScene) {
  const Creation& c = GetParam();
  w().prefs().set_string("PrimeiroAcesso", c.primeiro_acesso);
  w().load("telaPassword");
  type("inputSenha1", c.first);
  type("inputSenha2", c.second);
  ASSERT_TRUE(w().tap("btCreate"));
  EXPECT_TRUE(active("aviso"));
  // Read right after the tap, so the password must be stored at once and not when the scene
  // changes.
  std::string senha2 = w().prefs().string("senha2");
  if (!c.created) {
    EXPECT_EQ(messages(), std::vector<std::string>{ControleMensagem::MsgSenhaAdmIncorretaCadastro});
    EXPECT_EQ(senha2, "");
    EXPECT_FALSE(active("telaBloqueio"));
    // As long as the accepted case is given to change scene, so a late move after a refusal would
    // be noticed.
    w().run_seconds(1.5);
    EXPECT_EQ(w().scene(), "telaPassword");
    return;
  }
  EXPECT_EQ(messages(), std::vector<std::string>{ControleMensagem::MsgSenhaAdmSucesso});
  // Two separate checks: the marker shows that the value is in the hashed form, and the comparison
  // shows that it was made from the typed text.
  EXPECT_TRUE(service::tem_marcador(senha2));
  EXPECT_TRUE(service::confere_senha(c.first, senha2));
  EXPECT_TRUE(active("telaBloqueio"));
  EXPECT_TRUE(active("loading"));
  EXPECT_FALSE(w().tap("btCreate"));  // the blocker takes every touch now
  ASSERT_TRUE(wait([&] { return w().scene() != "telaPassword"; }, 1.5));
  EXPECT_EQ(w().scene(), c.scene);
}

// Two empty entries are equal and must still be refused. The accented password with spaces, "&"
// and "#" checks that such characters survive the field and the hash. The first-access mark picks
// the next scene: empty leads to "SD", "N" to "download".
INSTANTIATE_TEST_SUITE_P(
    Table, PasswordCreation,
    ::testing::Values(Creation{"both_empty", "", "", "", false, ""},
                      Creation{"different", "adm 1", "adm 2", "", false, ""},
                      Creation{"second_empty", "adm 1", "", "", false, ""},
                      Creation{"first_login_on_the_device", "adm & #1 ção", "adm & #1 ção", "", true, "SD"},
                      Creation{"after_the_bookshelf", "adm 1", "adm 1", "N", true, "download"}),
    [](const ::testing::TestParamInfo<Creation>& info) { return std::string(info.param.what); });

// The preferences the check starts from, the typed entry, and the message or scene it must lead
// to. The last two fields are the download marks afterwards, which are compared whether the
// password passes or not.
struct ExamCheck {
  const char* what;
  const char* stored;  // hashed before the test unless empty
  const char* typed;
  const char* q_veio;
  const char* tela_download;
  const char* primeiro_acesso;
  const char* message;  // "" when the check passes
  const char* scene;
  const char* tela_download_after;
  const char* comeca_download_after;
};

class ExamPasswordCheck : public ServiceScreen, public ::testing::WithParamInterface<ExamCheck> {};

// An expected message means a refusal, in which case the screen must still be there 1.5 seconds
// later. Without one the blocker and the loading notice must appear at once and the scene change
// must follow.
TEST_P(ExamPasswordCheck, MessageOrNextScene) {
  const ExamCheck& c = GetParam();
  auto& p = w().prefs();
  // With no password in the case the preference is left unset. Hashing an empty string would store
  // a value, and the cases without a password would no longer be tested.
  if (*c.stored) p.set_string("senha2", service::gera_hash_senha(c.stored));
  p.set_string("qVeio", c.q_veio);
  p.set_string("TelaDownload", c.tela_download);
  p.set_string("PrimeiroAcesso", c.primeiro_acesso);
  w().load("telaSenhaAdm");
  type("inputSenha1", c.typed);
  ASSERT_TRUE(w().tap("btCreate"));
  if (*c.message) {
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_FALSE(active("telaBloqueio"));
    w().run_seconds(1.5);
    EXPECT_EQ(w().scene(), "telaSenhaAdm");
  } else {
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(active("telaBloqueio"));
    EXPECT_TRUE(active("loading"));
    EXPECT_FALSE(active("aviso"));
    ASSERT_TRUE(wait([&] { return w().scene() != "telaSenhaAdm"; }, 1.5));
    EXPECT_EQ(w().scene(), c.scene);
  }
  EXPECT_EQ(p.string("TelaDownload"), c.tela_download_after);
  EXPECT_EQ(p.string("ComecaDownload"), c.comeca_download_after);
}

// With no password stored, an empty entry gets the missing-password message rather than the
// invalid one, so that check comes first. With qVeio "3" the right password opens the exams and
// leaves TelaDownload at "S". With "99" TelaDownload decides: "S" leads to the download, turns to
// "N" and sets ComecaDownload to "S", while "N" leads to the bookshelf.
INSTANTIATE_TEST_SUITE_P(
    Table, ExamPasswordCheck,
    ::testing::Values(
        ExamCheck{"none_set", "", "adm 1", "3", "", "", "Aplicativo não possui senha, é necessário fazer Logoff e logar com um usuário de coordenador.", "", "", ""},
        ExamCheck{"none_set_empty_entry", "", "", "3", "", "", "Aplicativo não possui senha, é necessário fazer Logoff e logar com um usuário de coordenador.", "", "", ""},
        ExamCheck{"empty_entry", "adm 1", "", "3", "", "", "Senha inválida.", "", "", ""},
        ExamCheck{"wrong", "adm 1", "adm 2", "3", "S", "", "Senha inválida.", "", "S", ""},
        ExamCheck{"exams", "adm 1", "adm 1", "3", "S", "N", "", "telaProva", "S", ""},
        ExamCheck{"waiting_download", "adm 1", "adm 1", "99", "S", "N", "", "download", "N", "S"},
        ExamCheck{"before_the_first_bookshelf", "adm 1", "adm 1", "99", "N", "", "", "telaLivros", "N", ""}),
    [](const ::testing::TestParamInfo<ExamCheck>& info) { return std::string(info.param.what); });

// The back button follows TelaDownload: "S" returns to the download and resets the mark to "N",
// "N" returns to the lesson. Going to a new login leaves the mark as it was. The cases share one
// world, so each sets the mark again before loading the screen.
TEST_F(ServiceScreen, ExamScreenBackAndNewLogin) {
  struct Case {
    const char* button;
    const char* tela_download;
    const char* scene;
    const char* tela_download_after;
  } cases[] = {{"voltar", "S", "download", "N"}, {"voltar", "N", "telaLicao", "N"}, {"VoltaTelaLogin", "S", "telaLogin", "S"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.tela_download);
    w().prefs().set_string("TelaDownload", c.tela_download);
    w().load("telaSenhaAdm");
    ASSERT_TRUE(w().tap(c.button));
    EXPECT_EQ(w().scene(), c.scene);
    EXPECT_EQ(w().prefs().string("TelaDownload"), c.tela_download_after);
  }
}

// The two old values take different ways. The login password moves to the credential store, where
// it can still be read back, and its preference is emptied. The administrator password stays in
// its preference but is replaced by a hash.
TEST_F(ServiceScreen, TheLaunchConvertsClearTextPasswordsOfAnEarlierVersion) {
  w().prefs().set_string("senha", "login antigo & #");
  w().prefs().set_string("senha2", "adm antiga ção");
  secret("login antigo & #");
  secret("adm antiga ção");
  // The first scene of the build list is the one the player starts with, so loading it stands for
  // a launch.
  w().load(w().engine().scenes().build_list().front());
  w().frame();  // the launch screen's start-up
  EXPECT_EQ(w().prefs().string("senha"), "");
  EXPECT_EQ(w().credentials().secret("senha"), "login antigo & #");
  EXPECT_TRUE(service::tem_marcador(w().prefs().string("senha2")));

  // The converted value must still accept the old password: typing it on the check screen has to
  // open the exams, accents included.
  w().prefs().set_string("qVeio", "3");
  w().load("telaSenhaAdm");
  type("inputSenha1", "adm antiga ção");
  ASSERT_TRUE(w().tap("btCreate"));
  ASSERT_TRUE(wait([&] { return w().scene() == "telaProva"; }, 1.5));
}

// The bookshelf's removal panel.
const char* kShelf = R"({"objects": [{"name": "Tela", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "canvasLivros", "active": false, "rect": {"anchor": "stretch"}, "components": [{"type": "Image"}]},
    {"name": "canvasSenhaAdm", "rect": {"anchor": "stretch"},
     "components": [{"type": "Image"}, {"type": "VerificaSenhaAdm", "textoLoad": "textoLoad", "aviso": "aviso",
       "telaBloqueio": "telaBloqueio", "canvasLivros": "canvasLivros", "canvasSenhaAdm": "canvasSenhaAdm", "loading": "loading"}],
     "children": [
      {"name": "campoSenha", "rect": {"anchor": "top", "pos": [0, 100], "size": [500, 64]}, "components": [{"type": "InputField", "password": true}]},
      {"name": "VerificaSenha", "rect": {"anchor": "top", "pos": [150, 200], "size": [200, 64]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": "VerificaSenhaAdm.VerificaSenha"}]},
      {"name": "Voltar", "rect": {"anchor": "top", "pos": [-150, 200], "size": [200, 64]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": "VerificaSenhaAdm.Voltar"}]},
      {"name": "aviso", "active": false, "rect": {"anchor": "top", "pos": [0, 300], "size": [500, 40]}, "components": [{"type": "Label"}]},
      {"name": "textoLoad", "rect": {"anchor": "top", "pos": [0, 360], "size": [500, 80]}, "components": [{"type": "Label"}]},
      {"name": "loading", "active": false, "rect": {"anchor": "top", "pos": [0, 460], "size": [500, 40]}, "components": [{"type": "Label", "text": "Aguarde..."}]}]},
    {"name": "telaBloqueio", "active": false, "rect": {"anchor": "stretch"}, "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}]}]})";

// Puts the small shelf design in place of "telaLivros". The base set-up runs first because it
// creates the world that the design is added to.
class RemovalPasswordCheck : public ServiceScreen {
 protected:
  void SetUp() override {
    ServiceScreen::SetUp();
    host("telaLivros", kShelf);
  }
};

// Both refusals give the same notice in opaque red. The wait of 1.5 seconds is longer than the
// second an accepted password takes to ask for the removal, so a request that came late would be
// caught.
TEST_F(RemovalPasswordCheck, WrongOrEmptyShowsTheRedNotice) {
  w().prefs().set_string("senha2", service::gera_hash_senha("adm 1"));
  for (const char* typed : {"adm 2", ""}) {
    SCOPED_TRACE(typed);
    w().load("telaLivros");
    type("campoSenha", typed);
    ASSERT_TRUE(w().tap("VerificaSenha"));
    EXPECT_TRUE(active("aviso"));
    EXPECT_EQ(label("aviso"), VerificaSenhaAdm::kSenhaInvalida);
    EXPECT_EQ(w().find("aviso")->get<platform::Label>()->color(), (platform::Color{1, 0, 0, 1}));
    w().run_seconds(1.5);
    EXPECT_EQ(w().prefs().string("ApagarLivro"), "");
    EXPECT_TRUE(active("canvasSenhaAdm"));
  }
}

// An empty entry against an empty stored value would match in a plain comparison. The missing
// password has to count as a refusal.
TEST_F(RemovalPasswordCheck, NoPasswordSetNeverPasses) {
  w().load("telaLivros");
  type("campoSenha", "");
  ASSERT_TRUE(w().tap("VerificaSenha"));
  EXPECT_TRUE(active("aviso"));
  EXPECT_EQ(label("aviso"), VerificaSenhaAdm::kSenhaInvalida);
}

// The request travels through the ApagarLivro preference. The checks at 0.5 and 1.1 seconds
// enclose the delay: the blocker and the loading notice are up first, then the request is written
// and the panel gives way to the shelf.
TEST_F(RemovalPasswordCheck, TheRightPasswordAsksTheShelfToRemoveAndClosesThePanel) {
  w().prefs().set_string("senha2", service::gera_hash_senha("adm 1"));
  w().load("telaLivros");
  type("campoSenha", "adm 1");
  ASSERT_TRUE(w().tap("VerificaSenha"));
  EXPECT_TRUE(active("telaBloqueio"));
  EXPECT_TRUE(active("loading"));
  EXPECT_FALSE(active("aviso"));
  w().run_seconds(0.5);
  EXPECT_EQ(w().prefs().string("ApagarLivro"), "");  // only after a second
  w().run_seconds(0.6);
  EXPECT_EQ(w().prefs().string("ApagarLivro"), "S");
  EXPECT_FALSE(active("loading"));
  EXPECT_FALSE(active("telaBloqueio"));
  EXPECT_FALSE(active("canvasSenhaAdm"));
  EXPECT_TRUE(active("canvasLivros"));
}

// The design starts with the shelf's canvas inactive and the panel open, so both checks depend on
// the button having swapped them.
TEST_F(RemovalPasswordCheck, BackClosesThePanel) {
  w().load("telaLivros");
  ASSERT_TRUE(w().tap("Voltar"));
  EXPECT_FALSE(active("canvasSenhaAdm"));
  EXPECT_TRUE(active("canvasLivros"));
}

// Renaming the field makes a lookup by its name come back empty while the button still works. The
// panel must answer with its error text instead of failing on the absent object.
TEST_F(RemovalPasswordCheck, AMissingPasswordFieldShowsTheErrorLabel) {
  w().load("telaLivros");
  w().find("campoSenha")->set_name("outroNome");
  ASSERT_TRUE(w().tap("VerificaSenha"));
  EXPECT_EQ(label("textoLoad"), "Error 03: Falha ao salvar a senha.\nEntre em contato com a fundação.");
}

}  // namespace
}  // namespace service_screens
