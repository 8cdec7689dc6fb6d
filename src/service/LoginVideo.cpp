/*
 * Gives the coordinator check its outcomes for a scene laid over the video catalogue. A refusal
 * raises a message and leaves the scene open, while a confirmation hands over to the catalogue and
 * then unloads the scene.
 */
#include "service/LoginVideo.h"

#include "core/ControleInfos.h"
#include "core/ControleMensagem.h"
#include "core/kit.h"
#include "service/autorizacoes.h"

void LoginVideo::describe(platform::Fields& f) {
  ChecagemCoordenador::describe(f);
  f.object("Canvas", Canvas);
}

void LoginVideo::handlers(platform::Handlers& h) {
  ChecagemCoordenador::handlers(h);
  h.add("Voltar", &LoginVideo::Voltar);
}

void LoginVideo::Voltar() { core::Tela(*this).descarrega_cena(kCena); }

void LoginVideo::recusado() { ControleMensagem::InstanciaMsg(ControleMensagem::MsgUsuarioIncorreto()); }

void LoginVideo::nao_coordenador() { ControleMensagem::InstanciaMsg(ControleMensagem::MsgUsuarioNaoCoord); }

void LoginVideo::coordenador() {
  ControleInfos::DigitouSenha = true;
  if (auto* catalogo = service::procura_autorizavel<service::DownloadVideoAutorizavel>(core::Tela(*this)))
    catalogo->ContinuaDownloadAutorizado();
  // The unload comes last because this component lives in that scene. It also happens when no
  // catalogue was found.
  core::Tela(*this).descarrega_cena(kCena);
}
