/*
 * Compares the typed administrator password and, on a match, starts a one-second task that stores
 * the removal request and swaps the password panel for the bookshelf. Voltar makes the same swap
 * without storing a request.
 */
#include "service/VerificaSenhaAdm.h"

#include "core/kit.h"
#include "platform/scene/engine.h"
#include "platform/widgets/label.h"
#include "service/senha_do_campo.h"
#include "service/telaSenhaAdm.h"

using core::esconde;
using core::mostra;

void VerificaSenhaAdm::describe(platform::Fields& f) {
  f.object("textoLoad", textoLoad);
  f.object("aviso", aviso);
  f.object("telaBloqueio", telaBloqueio);
  f.object("canvasLivros", canvasLivros);
  f.object("canvasSenhaAdm", canvasSenhaAdm);
  f.object("loading", loading);
}

void VerificaSenhaAdm::handlers(platform::Handlers& h) {
  h.add("VerificaSenha", &VerificaSenhaAdm::VerificaSenha);
  h.add("Voltar", &VerificaSenhaAdm::Voltar);
}

void VerificaSenhaAdm::VerificaSenha() {
  platform::Object* campo = core::Tela(*this).acha(kCampoSenha);
  std::string digitada;
  auto conferencia = service::confere_senha_do_campo(core::Tela(*this), campo, digitada);
  if (conferencia == service::ConferenciaAdm::SemCampo) {
    core::define_rotulo(textoLoad, telaSenhaAdm::kErroLeitura);
    return;
  }
  // Every result but Confere is refused here, so a new value of ConferenciaAdm would be refused
  // too until it gets its own branch.
  if (conferencia != service::ConferenciaAdm::Confere) {
    if (platform::Label* l = core::rotulo(aviso)) {
      l->set_text(kSenhaInvalida);
      l->set_color(platform::Color{1, 0, 0, 1});
    }
    mostra(aviso);
    return;
  }
  // The lock and the busy indicator go up before the task starts, and tempo() takes them down
  // after its wait.
  mostra(telaBloqueio);
  esconde(aviso);
  mostra(loading);
  start_task(tempo());
}

platform::Task<> VerificaSenhaAdm::tempo() {
  co_await platform::seconds(1);
  // The request is stored before the bookshelf panel is shown again, so it is already in place
  // when that panel returns.
  core::Tela(*this).grava(chaves::ApagarLivro, "S");
  esconde(loading);
  esconde(telaBloqueio);
  esconde(canvasSenhaAdm);
  mostra(canvasLivros);
}

void VerificaSenhaAdm::Voltar() {
  esconde(canvasSenhaAdm);
  esconde(loading);
  esconde(telaBloqueio);
  mostra(canvasLivros);
}
