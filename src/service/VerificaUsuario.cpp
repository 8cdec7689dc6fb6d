#include "service/VerificaUsuario.h"

#include "core/ControleLivros.h"
#include "core/Prefs.h"
#include "platform/host/settings.h"
#include "platform/scene/engine.h"
#include "service/tela.h"

std::string VerificaUsuario::TextoRecusa() {
  const platform::Settings* s = platform::Engine::current()->services().settings;
  return "Usuário ou senha incorreto. Se esqueceu sua senha, acesse: " + (s ? s->platform_site : std::string()) +
         " para recuperá-la.";
}

void VerificaUsuario::describe(platform::Fields& f) {
  ChecagemCoordenador::describe(f);
  f.flag("TrocaArmz", TrocaArmz);
  f.object("CanvasSenha", CanvasSenha);
}

void VerificaUsuario::handlers(platform::Handlers& h) {
  ChecagemCoordenador::handlers(h);
  h.add("TrocaArmazenamento", [this] { TrocaArmazenamento(); });
  h.add("Voltar", [this] { Voltar(); });
}

void VerificaUsuario::TrocaArmazenamento() { service::mostra(CanvasSenha); }

void VerificaUsuario::Voltar() {
  ControleLivros::ZerarLista();
  service::esconde(&object());
}

void VerificaUsuario::recusado() { mostra_aviso(TextoRecusa()); }

void VerificaUsuario::nao_coordenador() { mostra_aviso(kNaoCoordenador); }

void VerificaUsuario::coordenador() {
  Prefs::SetString("foiEscolhido", "false");
  Prefs::SetInt("EscolherSDJa", 0);
  Prefs::SetString("CaminhoEscolhido", "");
  Prefs::SetInt("ModoOnLine", 0);
  service::carrega_cena_inicial();
}
