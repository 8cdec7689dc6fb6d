/*
 * Builds the track list from the stored lesson choice. start reads the keys, lists the folder and
 * stores the play list, then atualizaLista makes one button per track and takes the loading sign
 * away. Each button gets its index and a pointer back to this screen.
 */
#include "library/telaAudio.h"

#include "core/kit.h"
#include "library/clickLoadUsuarioA.h"
#include "library/faixas.h"
#include "platform/host/log.h"

core::Tela telaAudio::kit() const { return core::Tela(*this); }

void telaAudio::handlers(platform::Handlers& h) {
  h.add("voltar", [this] { voltar(); });
  h.add("espera", [this] { espera(); });
}

void telaAudio::start() {
  livro = kit().le(chaves::livroClicado);
  licao = kit().le(chaves::licaoClicada);
  tela.mostra_livro(livro);
  tela.mostra_nome(licao);
  caminho1 = kit().le(chaves::caminhoAudio);
  caminho = caminho1 + "/" + licao;
  // Stored before the folder is read, so the key names this lesson even when the listing fails.
  kit().grava(chaves::caminhoSom, caminho);
  std::optional<std::vector<std::string>> faixas = library::lista_faixas(caminho);
  if (!faixas) {
    platform::log::error("AUDIOS ::: pasta ilegivel " + caminho);
    tela.status("Livro: " + std::to_string(livro) + " Lição: " + licao);
    return;
  }
  pastaT = std::move(*faixas);
  // The play list and the buttons come from the same pastaT, so both follow one order.
  guardaAudios = library::junta_sons(pastaT);
  kit().grava(chaves::nomeSons, guardaAudios);
  start_task(atualizaLista());
}

platform::Task<> telaAudio::atualizaLista() {
  audios = pastaT;
  for (a = 0; a < static_cast<std::int32_t>(audios.size()); ++a) {
    platform::Object* botao = tela.cria_botao(kit(), audios[a], 1.0f);
    if (!botao) {
      // Leaving here skips espera, so the loading object is not hidden and the message stands.
      tela.status(kErroLista);
      co_return;
    }
    core::define_rotulo(botao, library::rotulo_faixa(audios[a]));
    if (auto* clique = botao->get<clickLoadUsuarioA>()) {
      clique->id = a;
      // This screen goes into scriptPrincipal2; the exam track list uses scriptPrincipal in the
      // same button class.
      clique->scriptPrincipal2 = this;
      clique->loading = tela.loading;
    }
  }
  tela.topo();
  co_await platform::seconds(0.2);
  espera();
}

void telaAudio::voltar() {
  core::mostra(tela.loading);
  kit().carrega_cena("telaLicao");
}

void telaAudio::espera() { core::esconde(tela.loading); }
