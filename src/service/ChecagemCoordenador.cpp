/*
 * Runs the shared check from button press to result. CliqueOk takes both buttons away and starts a
 * coroutine, which sends the login, waits, and sorts the answer into failed connection, refusal,
 * another type of user or coordinator. The last three call hooks that the derived check fills in.
 * Outside the coordinator's path, each ending gives both buttons back so the user can try again.
 */
#include "service/ChecagemCoordenador.h"

#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/widgets/controls.h"

using core::esconde;
using core::mostra;

void ChecagemCoordenador::describe(platform::Fields& f) {
  f.component("Usuario", Usuario);
  f.component("Senha", Senha);
  f.object("Aviso", Aviso);
  f.object("BTOK", BTOK);
  f.object("Loading", Loading);
  f.component("BotaoVoltar", BotaoVoltar);
}

void ChecagemCoordenador::handlers(platform::Handlers& h) { h.add("CliqueOk", &ChecagemCoordenador::CliqueOk); }

void ChecagemCoordenador::start() {
  if (preenche_usuario() && Usuario) Usuario->set_text(core::Tela(*this).le(chaves::usuario));
}

void ChecagemCoordenador::CliqueOk() {
  esconde(BTOK);
  libera_voltar(false);
  start_task(VerificaSenha());
}

platform::Task<> ChecagemCoordenador::VerificaSenha() {
  // Both texts are taken before the wait, so typing during the request changes neither what was
  // sent nor what login_aceito compares.
  std::string usuario = Usuario ? Usuario->text() : std::string();
  std::string senha = Senha ? Senha->text() : std::string();
  auto pedido = service::pede_login(core::Tela(*this), usuario, senha);
  co_await platform::until_done(pedido);
  service::DesfechoLogin d = service::le_login(*pedido, falhas());
  if (d.falhou) {
    platform::log::error("WWW Erro: " + d.erro);
    co_await falha_de_conexao();
    co_return;
  }
  if (!service::login_aceito(d.resposta, usuario, senha)) {
    // A refusal ends the check like any other answer: the user may try again or go back.
    recusado();
    mostra(BTOK);
    libera_voltar(true);
    esconde(Loading);
    co_return;
  }
  esconde(Aviso);
  mostra(Loading);
  // The coordinator hook may load or unload a scene, so nothing here touches the panel after it.
  if (d.resposta.tipo == "O") {
    coordenador();
    co_return;
  }
  co_await outro_tipo();
}

platform::Task<> ChecagemCoordenador::falha_de_conexao() {
  mostra(BTOK);
  libera_voltar(true);
  esconde(Loading);
  mostra_aviso(kErroConexao);
  co_await platform::seconds(2);
  limpa_aviso();
}

platform::Task<> ChecagemCoordenador::outro_tipo() {
  // The hook runs before the pause, so a notice it puts in Aviso stays readable for two seconds.
  // The buttons come back only after that.
  nao_coordenador();
  esconde(Loading);
  co_await platform::seconds(2);
  limpa_aviso();
  mostra(BTOK);
  libera_voltar(true);
}

void ChecagemCoordenador::mostra_aviso(const std::string& texto) {
  mostra(Aviso);
  core::define_rotulo(Aviso, texto);
}

void ChecagemCoordenador::limpa_aviso() {
  esconde(Aviso);
  core::define_rotulo(Aviso, "");
}

void ChecagemCoordenador::libera_voltar(bool sim) {
  if (BotaoVoltar) BotaoVoltar->set_interactable(sim);
}
