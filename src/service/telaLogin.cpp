/*
 * Runs the login form: a press starts a task that sends the typed values, waits for the answer,
 * and then either restores the form with a message or records the user and moves to the next
 * scene. gPos4 carries the user type from the answer to both the recording and the routing, so it
 * is set before either.
 */
#include "service/telaLogin.h"

#include "core/ControleMensagem.h"
#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/store/credentials.h"
#include "service/pedidos.h"

using core::esconde;
using core::mostra;

void telaLogin::describe(platform::Fields& f) {
  f.object("btCreate", btCreate);
  f.object("inputUsuario", inputUsuario);
  f.object("inputSenha", inputSenha);
  f.object("aviso", aviso);
  f.object("loading", loading);
}

void telaLogin::handlers(platform::Handlers& h) {
  h.add("send", &telaLogin::send);
  h.add("voltar", &telaLogin::voltar);
  h.add("espera", &telaLogin::espera);
}

void telaLogin::start() {
  mostra(btCreate);
  esconde(loading);
}

void telaLogin::send() {
  core::define_rotulo(aviso, "");
  // With the button hidden it cannot be pressed again while the request is out;
  // volta_ao_formulario brings it back.
  esconde(btCreate);
  mostra(loading);
  start_task(send2());
}

void telaLogin::voltar() { core::Tela(*this).carrega_cena("telaLivros"); }

void telaLogin::espera() { core::Tela(*this).carrega_cena("download"); }

platform::Task<> telaLogin::send2() {
  // Read before the first wait, so the request, the acceptance test and the stored record use the
  // same text even if the fields change meanwhile.
  std::string usuario = core::texto_do_campo(inputUsuario);
  std::string senha = core::texto_do_campo(inputSenha);
  auto pedido = service::pede_login(core::Tela(*this), usuario, senha);
  co_await platform::until_done(pedido);
  service::DesfechoLogin d = service::le_login(*pedido, service::Falhas::Todas);
  if (d.falhou) {
    volta_ao_formulario();
    ControleMensagem::InstanciaMsg(ControleMensagem::MsgSemNet);
    platform::log::error("WWW Erro: " + d.erro);
    co_return;
  }
  // Set before the acceptance test, so after a refusal it holds the refused answer's type.
  gPos4 = d.resposta.tipo;
  if (!service::login_aceito(d.resposta, usuario, senha)) {
    volta_ao_formulario();
    ControleMensagem::InstanciaMsg(ControleMensagem::MsgUsuarioIncorreto());
    co_return;
  }
  registra(usuario, senha, d.resposta.payload, d.resposta.livros);
  esconde(aviso);
  mostra(loading);
  if (gPos4 == "O") {
    core::Tela(*this).carrega_cena("telaPassword");
    // The scene change waits for the running step to end, so this write still takes place.
    core::Tela(*this).grava(chaves::escola, "escola");
    co_return;
  }
  co_await platform::seconds(0.1);
  espera();
}

// Takes the user type from gPos4 and not from a parameter, so send2 must have set it first.
void telaLogin::registra(const std::string& usuario, const std::string& senha, const std::string& payload,
                         const std::string& livros) {
  core::Tela(*this).grava(chaves::status, gPos4);
  core::Tela(*this).grava(chaves::dadosAluno, payload);
  core::Tela(*this).grava(chaves::usuario, usuario);
  auto* credenciais = core::Tela(*this).credenciais();
  // A missing or failing credential store is only logged; the rest of the record is still written
  // and the login goes on.
  if (!credenciais || !credenciais->set_secret(chaves::senha.nome, senha))
    platform::log::warn("LOGIN ::: the credential store did not keep the password");
  core::Tela(*this).grava(chaves::livros, livros);
  core::Tela(*this).grava(chaves::entrou1vez, "entrou");
}

// A failed or refused login: the button comes back, the busy indicator goes, the notice shows.
void telaLogin::volta_ao_formulario() {
  mostra(btCreate);
  esconde(loading);
  mostra(aviso);
}
