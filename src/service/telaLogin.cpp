#include "service/telaLogin.h"

#include "core/ControleMensagem.h"
#include "core/Prefs.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/store/credentials.h"
#include "service/pedidos.h"
#include "service/tela.h"

using service::esconde;
using service::mostra;

void telaLogin::describe(platform::Fields& f) {
  f.object("btCreate", btCreate);
  f.object("inputUsuario", inputUsuario);
  f.object("inputSenha", inputSenha);
  f.object("aviso", aviso);
  f.object("loading", loading);
}

void telaLogin::handlers(platform::Handlers& h) {
  h.add("send", [this] { send(); });
  h.add("voltar", [this] { voltar(); });
  h.add("espera", [this] { espera(); });
}

void telaLogin::start() {
  mostra(btCreate);
  esconde(loading);
}

void telaLogin::send() {
  service::define_rotulo(aviso, "");
  esconde(btCreate);
  mostra(loading);
  start_task(send2());
}

void telaLogin::voltar() { service::carrega_cena("telaLivros"); }

void telaLogin::espera() { service::carrega_cena("download"); }

platform::Task<> telaLogin::send2() {
  std::string usuario = service::texto_do_campo(inputUsuario);
  std::string senha = service::texto_do_campo(inputSenha);
  auto pedido = service::pede_login(usuario, senha);
  co_await platform::until_done(pedido);
  service::DesfechoLogin d = service::le_login(*pedido, service::Falhas::Todas);
  if (d.falhou) {
    volta_ao_formulario();
    ControleMensagem::InstanciaMsg(ControleMensagem::MsgSemNet);
    platform::log::error("WWW Erro: " + d.erro);
    co_return;
  }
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
    service::carrega_cena("telaPassword");
    Prefs::SetString("escola", "escola");
    co_return;
  }
  co_await platform::seconds(0.1);
  espera();
}

void telaLogin::registra(const std::string& usuario, const std::string& senha, const std::string& payload,
                         const std::string& livros) {
  Prefs::SetString("status", gPos4);
  Prefs::SetString("dadosAluno", payload);
  Prefs::SetString("usuario", usuario);
  auto* credenciais = platform::Engine::current()->services().credentials;
  if (!credenciais || !credenciais->set_secret("senha", senha))
    platform::log::warn("LOGIN ::: the credential store did not keep the password");
  Prefs::SetString("livros", livros);
  Prefs::SetString("entrou1vez", "entrou");
}

// A failed or refused login: the button comes back, the busy indicator goes, the notice shows.
void telaLogin::volta_ao_formulario() {
  mostra(btCreate);
  esconde(loading);
  mostra(aviso);
}
