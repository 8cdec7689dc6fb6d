#include "service/telaPassword.h"

#include "core/ControleMensagem.h"
#include "core/Prefs.h"
#include "platform/host/log.h"
#include "platform/store/preferences.h"
#include "service/senha_adm.h"
#include "service/tela.h"

using service::mostra;

void telaPassword::describe(platform::Fields& f) {
  f.object("inputSenha1", inputSenha1);
  f.object("inputSenha2", inputSenha2);
  f.object("aviso", aviso);
  f.object("telaBloqueio", telaBloqueio);
  f.object("loading", loading);
  f.object("btCreate", btCreate);
}

void telaPassword::handlers(platform::Handlers& h) { h.add("criaSenha", [this] { criaSenha(); }); }

void telaPassword::criaSenha() {
  senha1 = service::texto_do_campo(inputSenha1);
  senha2 = service::texto_do_campo(inputSenha2);
  if (senha1 != senha2 || senha1.empty() || senha2.empty()) {
    ControleMensagem::InstanciaMsg(ControleMensagem::MsgSenhaAdmIncorretaCadastro);
    mostra(aviso);
    return;
  }
  // Hashed before anything is shown: a password that could not be kept is never reported as made.
  std::string hash = service::gera_hash_senha(senha1);
  platform::store::Preferences* store = Prefs::store();
  if (hash.empty() || !store || !store->set_string("senha2", hash)) {
    platform::log::error("SENHA ADM ::: the administrator password could not be stored");
    service::define_rotulo(aviso, kErroSalvar);
    mostra(aviso);
    return;
  }
  ControleMensagem::InstanciaMsg(ControleMensagem::MsgSenhaAdmSucesso);
  mostra(aviso);
  mostra(telaBloqueio);
  start_task(daTempo());
}

platform::Task<> telaPassword::daTempo() {
  mostra(loading);
  co_await platform::seconds(1);
  service::carrega_cena(Prefs::GetString("PrimeiroAcesso") == "N" ? "download" : "SD");
}
