/*
 * Lists a book's exam folders as buttons. start marks the exam mode in the preferences, builds the
 * folder path and reads its subfolders; atualizaLista then creates and fills one button for each
 * and lifts the overlay after a short wait. A missing folder ends in a status message, an empty
 * one in txtSemLivros.
 */
#include "library/telaProva.h"

#include "core/Estaticos.h"
#include "core/kit.h"
#include "library/clickLoadUsuario.h"
#include "library/faixas.h"
#include "platform/host/log.h"

using core::esconde;
using core::mostra;

core::Tela telaProva::kit() const { return core::Tela(*this); }

void telaProva::describe(platform::Fields& f) {
  tela.describe(f);
  f.object("BtOk", BtOk);
  f.object("txtSemLivros", txtSemLivros);
  f.object("scroll_bar", scroll_bar);
  f.object("scrollBarHandle", scrollBarHandle);
}

void telaProva::handlers(platform::Handlers& h) {
  h.add("voltaTelaLicao", [this] { voltaTelaLicao(); });
  h.add("espera", [this] { espera(); });
}

bool telaProva::modo_video() const { return Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO; }

void telaProva::start() {
  esconde(BtOk);
  tela.mostra_nome(kit().le(chaves::nomeLivro));
  livro = kit().le(chaves::livroClicado);
  tela.mostra_livro(livro);
  kit().grava(chaves::prova, "prova");
  caminho1 = kit().le(chaves::CaminhoEscolhido);
  // The media type picks the folder name: book 7 gives "/modulo7p", or "/modulov7p" in video mode.
  caminho = caminho1 + (modo_video() ? "/modulov" : "/modulo") + std::to_string(livro) + "p";
  std::optional<std::vector<std::string>> provas = library::lista_subpastas(caminho);
  if (!provas) {  // the usual way of saying that a book has no exams
    platform::log::info("PROVAS ::: sem pasta " + caminho);
    tela.status(kSemProvas);
    mostra(BtOk);
    return;
  }
  pastaT = std::move(*provas);
  start_task(atualizaLista());
}

platform::Task<> telaProva::atualizaLista() {
  if (pastaT.empty()) {
    mostra(txtSemLivros);
    esconde(scroll_bar);
    esconde(scrollBarHandle);
    espera();
    co_return;
  }
  lessons = pastaT;
  for (a = 0; a < static_cast<std::int32_t>(lessons.size()); ++a) {
    platform::Object* botao = tela.cria_botao(kit(), lessons[a], kEscalaBotao);
    // Without a button there is nothing to fill, so the list ends here with those already made.
    if (!botao) break;
    library::rotula_botao(botao, lessons[a]);
    if (auto* clique = botao->get<clickLoadUsuario>()) {
      // Ids count from 1 while the list counts from 0: the third folder gets id 3.
      clique->id = a + 1;
      clique->licao = lessons[a];
      clique->loading = tela.loading;
    }
  }
  tela.topo();
  co_await platform::seconds(0.2);
  espera();
}

void telaProva::voltaTelaLicao() {
  mostra(tela.loading);
  kit().carrega_cena("telaLicao");
}

void telaProva::espera() { esconde(tela.loading); }
