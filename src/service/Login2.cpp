#include "service/Login2.h"

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/ControleMensagem.h"
#include "core/Prefs.h"
#include "service/autorizacoes.h"
#include "service/tela.h"

void Login2::describe(platform::Fields& f) {
  ChecagemCoordenador::describe(f);
  f.object("Canvas", Canvas);
  f.flag("CenaDownload", CenaDownload);
  f.flag("CenaMeusVideo", CenaMeusVideo);
}

void Login2::handlers(platform::Handlers& h) {
  ChecagemCoordenador::handlers(h);
  h.add("Voltar", [this] { Voltar(); });
}

void Login2::Voltar() {
  ControleLivros::ZerarLista();
  if (Prefs::GetString("TelaDownload") == "S")
    service::carrega_cena("download");
  else
    service::esconde(Canvas);
}

void Login2::recusado() { ControleMensagem::InstanciaMsg(ControleMensagem::MsgUsuarioIncorreto()); }

void Login2::nao_coordenador() { ControleMensagem::InstanciaMsg(ControleMensagem::MsgUsuarioNaoCoord); }

void Login2::coordenador() {
  ControleInfos::DigitouSenha = true;
  auto* remocao = service::procura_autorizavel<service::RemocaoAutorizavel>();
  if (CenaMeusVideo) {
    if (remocao) remocao->ExcluirLivrosVideo();
    service::carrega_cena("telaLivrosVideo");
  } else if (CenaDownload) {
    service::carrega_cena("download");
  } else if (Prefs::GetString("TelaDownload") == "S") {
    Prefs::SetString("TelaDownload", "N");
    Prefs::SetString("ComecaDownload", "S");
    service::carrega_cena("download");
  } else if (Prefs::GetString("CenaExcluirLivro") == "S") {
    service::esconde(Canvas);
    if (remocao && remocao->EmModoLista())
      remocao->ExcluirLivros();
    else
      Prefs::SetString("ApagarLivro", "S");
  }
}
