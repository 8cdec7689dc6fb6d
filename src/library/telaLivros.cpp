#include "library/telaLivros.h"

#include "content/botoes.h"
#include "core/Estaticos.h"
#include "core/Prefs.h"
#include "library/posicoes.h"
#include "library/remocao.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "service/tela.h"

using service::esconde;
using service::mostra;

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
  if (Prefs::GetInt("Midia") == 1) chamaDownload();
}

void telaLivros::start() {
  menuLateral.posiciona();
  if (textoAjuda) textoAjuda->set_fade_alpha(ajuda ? 1.f : 0.f);
  start_task(inicia());
}

platform::Task<> telaLivros::inicia() {
  Estaticos::pEx = pnExcluir;
  Prefs::SetInt("PriPri", 1);
  Prefs::SetString("PrimeiroAcesso", "N");
  Prefs::SetString("comecoOuDownload", "1");
  esquece_posicoes_ausentes();
  co_await atualizaLista();
}

// The shelf opens after every removal: the places kept in tracks that are gone go with them.
void telaLivros::esquece_posicoes_ausentes() {
  const std::string antes = Prefs::GetString(library::kChavePosicoes);
  if (antes.empty()) return;
  const std::string depois = library::sem_faixas_ausentes(antes);
  if (depois != antes) Prefs::SetString(library::kChavePosicoes, depois);
}

void telaLivros::on_destroy() {
  if (Estaticos::pEx == pnExcluir) Estaticos::pEx = nullptr;
}

// Each confirmation is written once and taken back at once: one removal per "S".
void telaLivros::update() {
  if (Prefs::GetString("ApagarLivro") != "S") return;
  Prefs::SetString("ApagarLivro", "N");
  ApagaLivro();
}

void telaLivros::ApagaLivro() {
  esconde(platform::Engine::current()->find("pnExcluir"));
  library::chama_remocao(livroExcluir);
}

void telaLivros::apagar() { mostra(canvasSenhaAdm); }

void telaLivros::esperaM() { esconde(pnExcluir); }

void telaLivros::espera() { esconde(loading); }

platform::Task<> telaLivros::atualizaLista() {
  content::barra_no_topo(barra);
  co_await platform::seconds(0.2);
  espera();
  esconde(pnExcluir);
}

void telaLivros::apareceAjuda() {
  if (!textoAjuda) return;
  ajuda = !ajuda;
  textoAjuda->cross_fade_alpha(ajuda ? 1.f : 0.f, kFadeAjuda);
}

void telaLivros::chamaDownload() { service::carrega_cena("download"); }

void telaLivros::voltaTelaDownload() {
  mostra(loading);
  service::carrega_cena("download");
}

void telaLivros::Recarrega() {
  mostra(loading);
  service::carrega_cena("telaLivros");
}

void telaLivros::chamaSenha() {
  Prefs::SetString("ativaVolta", "1");
  service::carrega_cena("telaLogin");
}
