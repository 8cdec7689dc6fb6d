/*
 * Gives the coordinator check its outcomes for downloads and removals. Both refusals become
 * messages, while a confirmation takes a single way onward, chosen by the design's flags first and
 * by stored keys after them.
 */
#include "service/Login2.h"

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/ControleMensagem.h"
#include "core/kit.h"
#include "service/autorizacoes.h"

void Login2::describe(platform::Fields& f) {
  ChecagemCoordenador::describe(f);
  f.object("Canvas", Canvas);
  f.flag("CenaDownload", CenaDownload);
  f.flag("CenaMeusVideo", CenaMeusVideo);
}

void Login2::handlers(platform::Handlers& h) {
  ChecagemCoordenador::handlers(h);
  h.add("Voltar", &Login2::Voltar);
}

void Login2::Voltar() {
  ControleLivros::ZerarLista();
  if (core::Tela(*this).le(chaves::TelaDownload) == "S")
    core::Tela(*this).carrega_cena("download");
  else
    core::esconde(Canvas);
}

void Login2::recusado() { ControleMensagem::InstanciaMsg(ControleMensagem::MsgUsuarioIncorreto()); }

void Login2::nao_coordenador() { ControleMensagem::InstanciaMsg(ControleMensagem::MsgUsuarioNaoCoord); }

void Login2::coordenador() {
  ControleInfos::DigitouSenha = true;
  // This is null when no loaded scene holds a removal list, so each use below tests it.
  auto* remocao = service::procura_autorizavel<service::RemocaoAutorizavel>(core::Tela(*this));
  if (CenaMeusVideo) {
    // The removal is asked for before the scene change, while the component found above is still
    // loaded.
    if (remocao) remocao->ExcluirLivrosVideo();
    core::Tela(*this).carrega_cena("telaLivrosVideo");
  } else if (CenaDownload) {
    core::Tela(*this).carrega_cena("download");
  } else if (core::Tela(*this).le(chaves::TelaDownload) == "S") {
    // Resetting the key uses up the waiting download: the next confirmation reads "N" and does not
    // take this branch again.
    core::Tela(*this).grava(chaves::TelaDownload, "N");
    core::Tela(*this).grava(chaves::ComecaDownload, "S");
    core::Tela(*this).carrega_cena("download");
  } else if (core::Tela(*this).le(chaves::CenaExcluirLivro) == "S") {
    core::esconde(Canvas);
    if (remocao && remocao->EmModoLista())
      remocao->ExcluirLivros();
    else
      core::Tela(*this).grava(chaves::ApagarLivro, "S");
  }
}
