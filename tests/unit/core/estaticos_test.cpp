// The shared static state: book names from the stored book list, and a new launch's values.

#include <string>
#include <vector>

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/ControleMensagem.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "core_fixture.h"
#include "core/ajustes.h"

namespace {

using Estado = CoreFixture;

// Records end with "*" and fields are split by "|", with the id first and the name second. The
// name is looked up in the stored preference at the time of the call, without CarregaDisponiveis
// being called first.
TEST_F(Estado, PegaNomeFindsTheNameOfTheFirstRecordWithTheId) {
  struct Case {
    const char* lista;
    int id;
    const char* nome;
  };
  // The search goes from left to right and stops at the first id it cannot read. For id 7 in
  // "1|Kids 1*x|Mau*7|Teens 7", record 1 does not match, "x" is no number, and the result is empty
  // although a 7 follows.
  const Case cases[] = {
      {"1|Kids 1|x|x|x|x|x|x|3*7|Teens 7|x*", 7, "Teens 7"},
      {"1|Kids 1*7|Teens 7*7|Outro*", 7, "Teens 7"},
      {"1|Kids 1*7|Teens 7*", 5, ""},          // absent: the empty piece after "*" ends it
      {"1|Kids 1*x|Mau*7|Teens 7", 7, ""},      // a non-numeric id stops the search
      {"1|Kids 1*|Vazio*7|Teens 7", 7, ""},     // so does an empty one
      {"007|Zeros", 7, "Zeros"},               // the id is compared as a number
      {"1|Kids 1*\n7|Teens 7*\n", 7, "Teens 7"},  // a line break after each "*" is white space
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lista);
    prefs().set_string("LivrosDisponiveis", c.lista);
    EXPECT_EQ(Estaticos::PegaNome(c.id), c.nome);
  }
}

TEST_F(Estado, CarregaDisponiveisCopiesTheKey) {
  prefs().set_string("LivrosDisponiveis", "1|Kids*");
  Estaticos::CarregaDisponiveis();
  EXPECT_EQ(Estaticos::LivrosDisponiveis, "1|Kids*");
}

// Each field is given a value unlike its initial one, so a field left out of the reset shows up
// below. A new static needs a line in both halves of this test.
TEST_F(Estado, ANewLaunchStartsFromTheInitialValues) {
  Estaticos::SetOnLine(true);
  Estaticos::SetTIPOdeMIDIA(Estaticos::VIDEO);
  Estaticos::SetAbriuEscolha(true);
  Estaticos::SetLivrosVideo({"1", "2"});
  Estaticos::caminho = "/x";
  ControleInfos::BloquearClique = true;
  ControleInfos::DigitouSenha = true;
  ControleInfos::StrVideo = "v.mp4";
  ControleInfos::StrSave.Usuario = "ana";
  ControleLivros::ListaTemp.push_back({"1", "", "", 0, ""});
  ControlePlayer::Video = true;
  ControlePlayer::IDVideoDownload = 4;

  // The fixture has already reset once in SetUp, so this also shows that the reset can be repeated
  // within one process.
  reset_static_state();
  EXPECT_FALSE(Estaticos::OnLine());
  EXPECT_EQ(Estaticos::TIPOdeMIDIA(), Estaticos::AUDIO);
  EXPECT_FALSE(Estaticos::AbriuEscolha());
  EXPECT_TRUE(Estaticos::LivrosVideo().empty());
  EXPECT_EQ(Estaticos::caminho, "");
  EXPECT_FALSE(ControleInfos::BloquearClique);
  EXPECT_FALSE(ControleInfos::DigitouSenha);
  EXPECT_EQ(ControleInfos::StrVideo, "");
  EXPECT_EQ(ControleInfos::StrSave.Usuario, "");
  EXPECT_TRUE(ControleLivros::ListaTemp.empty());
  EXPECT_FALSE(ControlePlayer::Video);
  EXPECT_EQ(ControlePlayer::IDVideoDownload, 0);
}

TEST_F(Estado, ANewLaunchRunsEverySubsystemsResetOnceUnderItsName) {
  std::vector<std::string> ran;
  core::registra_reinicio("teste-a", [&] { ran.push_back("a"); });
  core::registra_reinicio("teste-b", [&] { ran.push_back("b"); });
  core::registra_reinicio("teste-a", [&] { ran.push_back("a2"); });  // replaces, keeps its place
  reset_static_state();
  // The exact list checks three things at once: "a" was replaced by "a2", it still runs before
  // "b", and neither ran twice.
  EXPECT_EQ(ran, (std::vector<std::string>{"a2", "b"}));
  // The callbacks hold a reference to the local list, and the registrations outlive this test.
  // Empty functions take their place before the list is gone, or the reset in the next SetUp would
  // write through a dead reference.
  core::registra_reinicio("teste-a", {});
  core::registra_reinicio("teste-b", {});
}

TEST_F(Estado, TheWrongLoginMessageCarriesTheRecoverySite) {
  core::Ajustes ajustes;
  ajustes.recovery_site = "https://exemplo.test/recuperar";
  // The engine is given the address of a local record, so it has to be detached before the test
  // returns; TearDown destroys the engine only after that.
  platform::Engine::current()->services().attached.put(&ajustes);
  const std::string expected =
      "Usuário ou senha incorreto. Se esqueceu sua senha, acesse: https://exemplo.test/recuperar "
      "para recuperá-la.";
  EXPECT_EQ(ControleMensagem::MsgUsuarioIncorreto(), expected);
  // Both classes offer the message, and both must build it from the attached record's site.
  EXPECT_EQ(ControleInfos::MsgUsuarioIncorreto(), expected);
  platform::Engine::current()->services().attached.put<core::Ajustes>(nullptr);
}

}  // namespace
