#include "library/telaAudioProva.h"

#include "core/Estaticos.h"
#include "core/Prefs.h"
#include "library/clickLoadUsuarioA.h"
#include "library/faixas.h"
#include "platform/host/log.h"
#include "service/tela.h"

void telaAudioProva::handlers(platform::Handlers& h) {
  h.add("voltar", [this] { voltar(); });
  h.add("espera", [this] { espera(); });
}

bool telaAudioProva::modo_video() const { return Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO; }

void telaAudioProva::start() {
  livro = Prefs::GetInt("livroClicado");
  licao = Prefs::GetString("licaoClicada");
  tela.mostra_livro(livro);
  tela.mostra_nome(licao);
  caminho1 = Prefs::GetString("CaminhoEscolhido");
  caminho = caminho1 + (modo_video() ? "/modulov" : "/modulo") + std::to_string(livro) + "p/" + licao;
  std::optional<std::vector<std::string>> arquivos = library::lista_arquivos(caminho);
  if (!arquivos) {
    platform::log::error("AUDIOS PROVA ::: pasta ilegivel " + caminho);
    tela.status(kErroInicio);
    return;
  }
  pastaT = std::move(*arquivos);
  guardaAudios = library::junta_sons(pastaT);
  Prefs::SetString("nomeSons", guardaAudios);
  start_task(atualizaLista());
}

platform::Task<> telaAudioProva::atualizaLista() {
  audios = pastaT;
  for (a = 0; a < static_cast<std::int32_t>(audios.size()); ++a) {
    platform::Object* botao = tela.cria_botao(audios[a], 1.0f);
    if (!botao) {
      service::mostra(tela.loading);
      tela.status(kErroLista);
      co_return;
    }
    service::define_rotulo(botao, library::rotulo_faixa(audios[a]));
    if (auto* clique = botao->get<clickLoadUsuarioA>()) {
      clique->id = a;
      clique->scriptPrincipal = this;
      clique->loading = tela.loading;
    }
  }
  tela.topo();
  co_await platform::seconds(0.2);
  espera();
}

void telaAudioProva::voltar() {
  service::mostra(tela.loading);
  service::carrega_cena("telaProva");
}

void telaAudioProva::espera() { service::esconde(tela.loading); }
