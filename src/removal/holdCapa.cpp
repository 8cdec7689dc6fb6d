#include "removal/holdCapa.h"

#include "content/versoes.h"
#include "core/ControleLivros.h"
#include "core/Estaticos.h"
#include "core/kit.h"
#include "library/clickCapa.h"
#include "library/telaLivros.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "removal/ExcluirListaLivro.h"
#include "removal/pastas_livro.h"

void holdCapa::handlers(platform::Handlers& h) {
  h.add("apertou", [this] { apertou(); });
  h.add("segurandoBotao", [this] { segurandoBotao(); });
  h.add("soltou", [this] { soltou(); });
  h.add("nao", [this] { nao(); });
  h.add("apagar", [this] { apagar(); });
}

void holdCapa::start() {
  vAtualS = core::Tela(*this).le(chaves::versoesUsuario);
  vAtual = content::divide_versoes(vAtualS);
  if (auto* abrir = object().get<clickCapa>()) esta2 = abrir->esta;
  excluir = Estaticos::pEx;
  le_id();
}

void holdCapa::le_id() {
  std::optional<int> n = remocao::id_decimal(object().name());
  id_lido_ = n.has_value();
  id = n.value_or(0);
  guardaID = id;
}

// Each press counts from 0, so only one uninterrupted hold opens the prompt.
void holdCapa::apertou() {
  le_id();
  contaTempo = 0;
}

void holdCapa::segurandoBotao() {
  contaTempo += 1;
  if (contaTempo == kChamadasSegurando) soltou();
}

void holdCapa::soltou() {
  contaTempo = 0;
  core::Tela tela(*this);
  tela.grava(chaves::CenaExcluirLivro, "S");
  core::mostra(excluir ? excluir : Estaticos::pEx);
  // The finger that held the cover still has to lift: that tap must not open the book.
  if (auto* abrir = object().get<clickCapa>()) abrir->esta = false;
  esta2 = false;
  start_task(rearma());
  if (auto* estante = tela.engine()->find_component<telaLivros>()) {
    estante->livroSelDelete = id;
    estante->livroExcluir = &object();
  }
  guardaID = id;
}

platform::Task<> holdCapa::rearma() {
  auto* botao = object().get<platform::Button>();
  auto solto = [botao] { return !botao || !botao->pressed(); };
  co_await platform::until(solto);
  co_await platform::seconds(kRearma);
  esta2 = true;
  if (auto* estante = core::Tela(*this).engine()->find_component<telaLivros>())
    estante->livroExcluir = &object();
  if (auto* abrir = object().get<clickCapa>()) abrir->esta = true;
}

void holdCapa::nao() { core::esconde(core::Tela(*this).acha("pnExcluir")); }

void holdCapa::apagar() {
  core::Tela tela(*this);
  if (ExcluirListaLivro::Lista) {
    if (auto* lista = tela.engine()->find_component<ExcluirListaLivro>()) lista->ExcluirLivros();
    return;
  }
  tela.grava(chaves::CenaExcluirLivro, "N");
  if (!id_lido_) {
    // A cover whose name is not a book id leads to no folder at all.
    platform::log::warn("EXCLUIR LIVRO ::: capa sem id " + object().name());
    return;
  }
  const int tipo = Estaticos::TIPOdeMIDIA();
  const std::string raiz = tela.le(chaves::CaminhoEscolhido);
  // A book whose folders are already gone still leaves the shelf: its record goes in every case.
  remocao::apaga_pastas(raiz, tipo, id);
  ControleLivros::RemoverLivro(std::to_string(id));
  vMudada = remocao::zera_versao(content::junta_versoes(vAtual), guardaID);
  vAtual = content::divide_versoes(vMudada);
  tela.grava(chaves::versoesUsuario, vMudada);
  platform::log::info("VERSOES APOS EXCLUIR ::: " + vMudada);
  object().set_active(false);
  tela.carrega_cena("telaLivros");
}
