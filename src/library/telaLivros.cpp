/*
 * Controls the bookshelf screen: opening it, the help text, the waiting overlay, scene changes and
 * the last step of a removal. On start, inicia publishes the removal prompt, writes its
 * preferences, drops saved audio places of missing tracks and then waits for atualizaLista to
 * uncover the screen. Removal arrives through shared state: update polls a preference each frame
 * and, on "S", hands livroExcluir to the library, so that cover must be set beforehand. Buttons
 * reach the methods by the names registered in handlers.
 */
#include "library/telaLivros.h"

#include "content/botoes.h"
#include "core/Estaticos.h"
#include "core/kit.h"
#include "library/posicoes.h"
#include "library/remocao.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"

using core::esconde;
using core::mostra;

core::Tela telaLivros::kit() const { return core::Tela(*this); }

void telaLivros::describe(platform::Fields& f) {
  f.object("pnExcluir", pnExcluir);
  f.object("loading", loading);
  f.component("barra", barra);
  f.component("textoAjuda", textoAjuda);
  f.flag("ajuda", ajuda);
  menuLateral.describe(f);
  f.object("canvasSenhaAdm", canvasSenhaAdm);
}

void telaLivros::handlers(platform::Handlers& h) {
  h.add("apagar", [this] { apagar(); });
  h.add("esperaM", [this] { esperaM(); });
  h.add("espera", [this] { espera(); });
  h.add("atualizaLista", [this] { start_task(atualizaLista()); });
  h.add("apareceAjuda", [this] { apareceAjuda(); });
  h.add("chamaMenu", [this] { chamaMenu(); });
  h.add("someFundo", [this] { someFundo(); });
  h.add("chamaDownload", [this] { chamaDownload(); });
  h.add("voltaTelaDownload", [this] { voltaTelaDownload(); });
  h.add("Recarrega", [this] { Recarrega(); });
  h.add("chamaSenha", [this] { chamaSenha(); });
}

void telaLivros::awake() {
  if (kit().le(chaves::Midia) == 1) chamaDownload();
}

void telaLivros::start() {
  menuLateral.posiciona();
  // Sets the alpha at once, without the fade of apareceAjuda, so the text matches the flag from
  // the start.
  if (textoAjuda) textoAjuda->set_fade_alpha(ajuda ? 1.f : 0.f);
  start_task(inicia());
}

platform::Task<> telaLivros::inicia() {
  Estaticos::pEx = pnExcluir;
  kit().grava(chaves::PriPri, 1);
  kit().grava(chaves::PrimeiroAcesso, "N");
  kit().grava(chaves::comecoOuDownload, "1");
  esquece_posicoes_ausentes();
  co_await atualizaLista();
}

// The shelf opens after every removal: the places kept in tracks that are gone go with them.
void telaLivros::esquece_posicoes_ausentes() {
  const std::string antes = kit().le(chaves::posicoesAudios);
  if (antes.empty()) return;
  const std::string depois = library::sem_faixas_ausentes(antes);
  // Written only when a track was dropped, so an unchanged list costs no write.
  if (depois != antes) kit().grava(chaves::posicoesAudios, depois);
}

void telaLivros::on_destroy() {
  // Clears the shared pointer only while it still holds this screen's prompt; one published since
  // by another instance stays in place.
  if (Estaticos::pEx == pnExcluir) Estaticos::pEx = nullptr;
}

// Each confirmation is written once and taken back at once: one removal per "S".
void telaLivros::update() {
  if (kit().le(chaves::ApagarLivro) != "S") return;
  kit().grava(chaves::ApagarLivro, "N");
  ApagaLivro();
}

void telaLivros::ApagaLivro() {
  esconde(kit().acha("pnExcluir"));
  library::chama_remocao(livroExcluir);
}

void telaLivros::apagar() { mostra(canvasSenhaAdm); }

void telaLivros::esperaM() { esconde(pnExcluir); }

void telaLivros::espera() { esconde(loading); }

platform::Task<> telaLivros::atualizaLista() {
  content::barra_no_topo(barra);
  // The overlay stays up for 0.2 seconds while the shelf settles, then it and the removal prompt
  // are hidden together.
  co_await platform::seconds(0.2);
  espera();
  esconde(pnExcluir);
}

void telaLivros::apareceAjuda() {
  if (!textoAjuda) return;
  // The flag flips before the fade and gives its target: from false, the first tap fades to 1 and
  // the second back to 0.
  ajuda = !ajuda;
  textoAjuda->cross_fade_alpha(ajuda ? 1.f : 0.f, kFadeAjuda);
}

void telaLivros::chamaDownload() { kit().carrega_cena("download"); }

void telaLivros::voltaTelaDownload() {
  mostra(loading);
  kit().carrega_cena("download");
}

void telaLivros::Recarrega() {
  mostra(loading);
  kit().carrega_cena("telaLivros");
}

void telaLivros::chamaSenha() {
  // Stored before the scene change, so the value is already there when the login scene starts.
  kit().grava(chaves::ativaVolta, "1");
  kit().carrega_cena("telaLogin");
}
