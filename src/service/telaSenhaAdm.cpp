/*
 * Checks the administrator password and then routes onward by stored flags, not by state of its
 * own. A match starts a task that picks the next scene after a second; the other outcomes leave
 * the form open with a message. TelaDownload at "S" marks a download waiting for this check.
 */
#include "service/telaSenhaAdm.h"

#include "core/ControleMensagem.h"
#include "core/kit.h"
#include "service/senha_do_campo.h"

using core::esconde;
using core::mostra;

void telaSenhaAdm::describe(platform::Fields& f) {
  f.object("inputSenha1", inputSenha1);
  f.object("inputSenha2", inputSenha2);
  f.object("aviso", aviso);
  f.object("telaBloqueio", telaBloqueio);
  f.object("loading", loading);
  f.object("btCreate", btCreate);
  f.object("textoLoading", textoLoading);
}

void telaSenhaAdm::handlers(platform::Handlers& h) {
  h.add("criaSenha", &telaSenhaAdm::criaSenha);
  h.add("voltar", &telaSenhaAdm::voltar);
  h.add("VoltaTelaLogin", &telaSenhaAdm::VoltaTelaLogin);
}

void telaSenhaAdm::criaSenha() {
  switch (service::confere_senha_do_campo(core::Tela(*this), inputSenha1, senha1)) {
    case service::ConferenciaAdm::SemCampo:
      core::define_rotulo(textoLoading, kErroLeitura);
      break;
    case service::ConferenciaAdm::Confere:
      mostra(telaBloqueio);
      esconde(aviso);
      start_task(daTempo());
      break;
    case service::ConferenciaAdm::SemSenha:
      ControleMensagem::InstanciaMsg(ControleMensagem::MsgSemSenhaAdm);
      break;
    case service::ConferenciaAdm::NaoConfere:
      ControleMensagem::InstanciaMsg(ControleMensagem::MsgSenhaAdmIncorreta);
      break;
  }
}

platform::Task<> telaSenhaAdm::daTempo() {
  mostra(loading);
  co_await platform::seconds(1);
  // Tested first and returns at once: on the way to the exam scene the download flags are neither
  // read nor changed.
  if (core::Tela(*this).le(chaves::qVeio) == "3") {
    core::Tela(*this).carrega_cena("telaProva");
    co_return;
  }
  // Uses the waiting request up: TelaDownload goes from "S" to "N" so that it counts once, and
  // ComecaDownload at "S" records the confirmation. The scene chosen next depends on
  // PrimeiroAcesso alone.
  if (core::Tela(*this).le(chaves::TelaDownload) == "S") {
    core::Tela(*this).grava(chaves::TelaDownload, "N");
    core::Tela(*this).grava(chaves::ComecaDownload, "S");
  }
  core::Tela(*this).carrega_cena(core::Tela(*this).le(chaves::PrimeiroAcesso) == "N" ? "download" : "telaLivros");
}

void telaSenhaAdm::voltar() {
  mostra(loading);
  // Going back drops the waiting request without setting ComecaDownload, so the download scene
  // opens with no confirmation recorded here.
  if (core::Tela(*this).le(chaves::TelaDownload) == "S") {
    core::Tela(*this).grava(chaves::TelaDownload, "N");
    core::Tela(*this).carrega_cena("download");
  } else {
    core::Tela(*this).carrega_cena("telaLicao");
  }
}

void telaSenhaAdm::VoltaTelaLogin() {
  mostra(loading);
  core::Tela(*this).carrega_cena("telaLogin");
}
