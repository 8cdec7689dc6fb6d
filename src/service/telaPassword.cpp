/*
 * Compares two typed passwords, stores the hash of the first and, after a one-second pause, moves
 * on. A mismatch and a storage failure both end in the notice with the form still open; only a
 * stored hash shows telaBloqueio and starts the task that changes the scene.
 */
#include "service/telaPassword.h"

#include "core/ControleMensagem.h"
#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/store/preferences.h"
#include "service/senha_adm.h"

using core::mostra;

void telaPassword::describe(platform::Fields& f) {
  f.object("inputSenha1", inputSenha1);
  f.object("inputSenha2", inputSenha2);
  f.object("aviso", aviso);
  f.object("telaBloqueio", telaBloqueio);
  f.object("loading", loading);
  f.object("btCreate", btCreate);
}

void telaPassword::handlers(platform::Handlers& h) { h.add("criaSenha", &telaPassword::criaSenha); }

void telaPassword::criaSenha() {
  senha1 = core::texto_do_campo(inputSenha1);
  senha2 = core::texto_do_campo(inputSenha2);
  // Two empty fields are equal, so the comparison alone would let "" through as a password.
  if (senha1 != senha2 || senha1.empty() || senha2.empty()) {
    ControleMensagem::InstanciaMsg(ControleMensagem::MsgSenhaAdmIncorretaCadastro);
    mostra(aviso);
    return;
  }
  // Hashed before anything is shown: a password that could not be kept is never reported as made.
  std::string hash = service::gera_hash_senha(senha1);
  // The empty hash is tested first so that grava never receives it: "" under senha2 means that no
  // password is set.
  if (hash.empty() || !core::Tela(*this).grava(chaves::senha2, hash)) {
    platform::log::error("SENHA ADM ::: the administrator password could not be stored");
    core::define_rotulo(aviso, kErroSalvar);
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
  core::Tela(*this).carrega_cena(core::Tela(*this).le(chaves::PrimeiroAcesso) == "N" ? "download" : "SD");
}
