/*
 * Builds the track list of one exam, with the folder worked out from the content root, the media
 * type, the book number and the chosen name. start stores the play list before atualizaLista makes
 * the buttons, so the list is in place before a button exists to be pressed. An unreadable folder
 * ends the start with a message and no buttons.
 */
#include "library/telaAudioProva.h"

#include "core/Estaticos.h"
#include "core/kit.h"
#include "library/clickLoadUsuarioA.h"
#include "library/faixas.h"
#include "platform/host/log.h"

core::Tela telaAudioProva::kit() const { return core::Tela(*this); }

void telaAudioProva::handlers(platform::Handlers& h) {
  h.add("voltar", [this] { voltar(); });
  h.add("espera", [this] { espera(); });
}

bool telaAudioProva::modo_video() const { return Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO; }

void telaAudioProva::start() {
  livro = kit().le(chaves::livroClicado);
  licao = kit().le(chaves::licaoClicada);
  tela.mostra_livro(livro);
  tela.mostra_nome(licao);
  caminho1 = kit().le(chaves::CaminhoEscolhido);
  // With root "R", book 3 and choice "X" this gives "R/modulo3p/X", or "R/modulov3p/X" in video
  // mode.
  caminho = caminho1 + (modo_video() ? "/modulov" : "/modulo") + std::to_string(livro) + "p/" + licao;
  std::optional<std::vector<std::string>> arquivos = library::lista_arquivos(caminho);
  if (!arquivos) {
    platform::log::error("AUDIOS PROVA ::: pasta ilegivel " + caminho);
    tela.status(kErroInicio);
    return;
  }
  pastaT = std::move(*arquivos);
  guardaAudios = library::junta_sons(pastaT);
  kit().grava(chaves::nomeSons, guardaAudios);
  start_task(atualizaLista());
}

platform::Task<> telaAudioProva::atualizaLista() {
  audios = pastaT;
  for (a = 0; a < static_cast<std::int32_t>(audios.size()); ++a) {
    platform::Object* botao = tela.cria_botao(kit(), audios[a], 1.0f);
    if (!botao) {
      // Puts the loading object up again before the message, and the early return leaves it up
      // because espera is not reached.
      core::mostra(tela.loading);
      tela.status(kErroLista);
      co_return;
    }
    core::define_rotulo(botao, library::rotulo_faixa(audios[a]));
    if (auto* clique = botao->get<clickLoadUsuarioA>()) {
      // Ids start at 0 and follow the order of the names in pastaT, from which the play list was
      // joined.
      clique->id = a;
      clique->scriptPrincipal = this;
      clique->loading = tela.loading;
    }
  }
  tela.topo();
  // The loading object stays for a further 0.2 seconds after the last button is made.
  co_await platform::seconds(0.2);
  espera();
}

void telaAudioProva::voltar() {
  core::mostra(tela.loading);
  kit().carrega_cena("telaProva");
}

void telaAudioProva::espera() { core::esconde(tela.loading); }
