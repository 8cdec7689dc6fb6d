/*
 * Gives the coordinator check its outcomes as a panel that writes refusals into its own notice. A
 * confirmation resets the stored choices and starts again from the initial scene.
 */
#include "service/VerificaUsuario.h"

#include "core/ControleLivros.h"
#include "core/ajustes.h"
#include "core/kit.h"

std::string VerificaUsuario::TextoRecusa() {
  return "Usuário ou senha incorreto. Se esqueceu sua senha, acesse: " + core::Tela::do_player().ajustes().platform_site +
         " para recuperá-la.";
}

void VerificaUsuario::describe(platform::Fields& f) {
  ChecagemCoordenador::describe(f);
  f.flag("TrocaArmz", TrocaArmz);
  f.object("CanvasSenha", CanvasSenha);
}

void VerificaUsuario::handlers(platform::Handlers& h) {
  ChecagemCoordenador::handlers(h);
  h.add("TrocaArmazenamento", &VerificaUsuario::TrocaArmazenamento);
  h.add("Voltar", &VerificaUsuario::Voltar);
}

void VerificaUsuario::TrocaArmazenamento() { core::mostra(CanvasSenha); }

void VerificaUsuario::Voltar() {
  ControleLivros::ZerarLista();
  core::esconde(&object());
}

// No timer clears this notice: it stays until a later answer replaces or hides it. The one for
// another type of user goes after two seconds, in outro_tipo().
void VerificaUsuario::recusado() { mostra_aviso(TextoRecusa()); }

void VerificaUsuario::nao_coordenador() { mostra_aviso(kNaoCoordenador); }

void VerificaUsuario::coordenador() {
  // All four keys are written before the scene loads, so the initial scene already reads the reset
  // values.
  core::Tela(*this).grava(chaves::foiEscolhido, "false");
  core::Tela(*this).grava(chaves::EscolherSDJa, 0);
  core::Tela(*this).grava(chaves::CaminhoEscolhido, "");
  core::Tela(*this).grava(chaves::ModoOnLine, 0);
  core::Tela(*this).carrega_cena_inicial();
}
