#include "service/telaSenhaAdm.h"

#include "core/ControleMensagem.h"
#include "core/Prefs.h"
#include "service/senha_do_campo.h"
#include "service/tela.h"

using service::esconde;
using service::mostra;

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
  h.add("criaSenha", [this] { criaSenha(); });
  h.add("voltar", [this] { voltar(); });
  h.add("VoltaTelaLogin", [this] { VoltaTelaLogin(); });
}

void telaSenhaAdm::criaSenha() {
  switch (service::confere_senha_do_campo(inputSenha1, senha1)) {
    case service::ConferenciaAdm::SemCampo:
      service::define_rotulo(textoLoading, kErroLeitura);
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
  if (Prefs::GetString("qVeio") == "3") {
    service::carrega_cena("telaProva");
    co_return;
  }
  if (Prefs::GetString("TelaDownload") == "S") {
    Prefs::SetString("TelaDownload", "N");
    Prefs::SetString("ComecaDownload", "S");
  }
  service::carrega_cena(Prefs::GetString("PrimeiroAcesso") == "N" ? "download" : "telaLivros");
}

void telaSenhaAdm::voltar() {
  mostra(loading);
  if (Prefs::GetString("TelaDownload") == "S") {
    Prefs::SetString("TelaDownload", "N");
    service::carrega_cena("download");
  } else {
    service::carrega_cena("telaLicao");
  }
}

void telaSenhaAdm::VoltaTelaLogin() {
  mostra(loading);
  service::carrega_cena("telaLogin");
}
