/*
 * Runs the catalogue screen as one pass begun by start: Inicia waits for the server's answer,
 * le_versoes turns it and the stored device list into versoes and vAtual, and atualizaLista walks
 * the covers, calling cria_linha for the released ones. The order matters, because cria_linha
 * compares those two lists to decide whether a button can be pressed. Choices and results pass to
 * other screens through the keys written with core::Tela. The button methods write what the next
 * scene reads before they load it.
 */
#include "content/newTelaLivro.h"

#include "content/botoes.h"
#include "content/catalogo.h"
#include "content/versoes.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "core/enderecos.h"
#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "service/respostas.h"

void newTelaLivro::describe(platform::Fields& f) {
  f.texts("capas", capas);
  f.texts("idSequencia", idSequencia);
  f.text("botaoPreab", botaoPreab);
  f.required("painel", painel);
  f.required_component("barra", barra);
  f.required("loading", loading);
}

void newTelaLivro::handlers(platform::Handlers& h) {
  h.add("TrocaArmz", [this] { TrocaArmz(); });
  h.add("chamaSenha", [this] { chamaSenha(); });
  h.add("chamaTelaLivro", [this] { chamaTelaLivro(); });
  h.add("chamaTelaLivro2", [this] { chamaTelaLivro2(); });
  h.add("recarrega", [this] { recarrega(); });
}

void newTelaLivro::start() { start_task(Inicia()); }

platform::Task<> newTelaLivro::Inicia() {
  core::Tela tela(*this);
  co_await platform::seconds(0.1);
  txtLoading = core::rotulo(tela.acha("textoLoading"));
  auto pedido = co_await platform::until_done(tela.http().get_text(core::url_versao(tela)));
  platform::log::info("CAMINHO >>> >>> " + platform::log::clip(pedido->text()));
  platform::log::info("yyy.error >>> >>> " + pedido->error());
  // Without an answer there are no versions to compare, so no list is built: "1" keeps the screen
  // with the error text, and another value goes on to chamaTelaLivro.
  if (pedido->failed()) {
    if (tela.le(chaves::comecoOuDownload) == "1") {
      platform::log::info("_______   deuErro");
      core::esconde(loading);
      if (txtLoading) txtLoading->set_text(kSemConexao);
    } else {
      chamaTelaLivro();
    }
    co_return;
  }
  if (!le_versoes(pedido->text())) {
    platform::log::error("ERRO NEW TELA LIVRO");
    co_return;
  }
  std::string livros = tela.le(chaves::livros);
  platform::log::info("LIVROS ::: " + livros);
  // The stored list only decides whether to stop here; the books shown come from the folders under
  // CaminhoEscolhido. An empty list with a status other than "N" still goes on.
  if (livros.empty() && tela.le(chaves::status) == "N") {
    if (txtLoading) txtLoading->set_text(kSemLivros);
    co_return;
  }
  atualizaLista(content::livros_na_pasta(tela.le(chaves::CaminhoEscolhido)));
}

bool newTelaLivro::le_versoes(const std::string& resposta) {
  std::optional<std::string> lista = service::extrai_payload_sem_aspas(resposta);
  if (!lista) return false;
  core::Tela tela(*this);
  tela.grava(chaves::versoesZelvo, *lista);
  emerson = tela.le(chaves::versoesZelvo);
  vAtualS = tela.le(chaves::versoesUsuario);
  versoes = content::divide_versoes(emerson);
  vAtual = content::divide_versoes(vAtualS);
  return true;
}

void newTelaLivro::atualizaLista(std::string livros) {
  core::Tela tela(*this);
  std::string status = tela.le(chaves::status);
  // Except for status "O", the last character is dropped before storing and splitting: "3-7-"
  // becomes "3-7".
  if (status != "O" && !livros.empty()) livros.pop_back();
  tela.grava(chaves::livrosZelvo, livros);
  auto liberadas = content::posicoes_liberadas(status, capas, core::divide(livros, '-'));
  if (!liberadas) {
    platform::log::error("Erro: livro fora das capas");
    content::esconde_loading(tela);
    return;
  }
  liberados = std::move(*liberadas);
  for (const std::string& l : liberados) platform::log::info("LIBERADO ::: " + l);
  // Covers drive the outer loop, so buttons follow cover order whatever the order of liberados.
  // The match is on decimal text: position 7 matches "7" but not "07".
  for (std::size_t a = 0; a < capas.size(); ++a) {
    for (const std::string& liberado : liberados) {
      if (std::to_string(a) != liberado) continue;
      // The first unreadable row ends the whole pass; buttons made before it stay.
      if (!cria_linha(a)) {
        content::esconde_loading(tela);
        return;
      }
    }
    if (a + 2 == capas.size()) content::esconde_loading(tela);
  }
  content::barra_no_topo(barra);
}

// One button for the cover at `posicao`; false (logged) when the position has no book id, or a
// version compared is missing or not a number.
bool newTelaLivro::cria_linha(std::size_t posicao) {
  core::Tela tela(*this);
  platform::Object* botao = content::cria_botao(tela, botaoPreab, *painel);
  int id = 0;
  if (posicao >= idSequencia.size() || !core::numero(idSequencia[posicao], id)) {
    platform::log::error("Erro: posicao " + std::to_string(posicao) + " sem livro");
    return false;
  }
  // A null button skips only the button's own setup; the version check and the stored flag below
  // still happen.
  if (botao) content::define_id_controle(*botao, id);
  std::optional<bool> baixa = content::precisa_baixar(versoes, vAtual, id);
  if (!baixa) {
    platform::log::error("Erro: versao do livro " + std::to_string(id) + " ilegivel");
    return false;
  }
  if (botao) content::torna_interativo(*botao, *baixa);
  // With version 3 on the server and 2 on the device this stores "S"; with equal versions, "N".
  tela.grava(chaves::baixar(id), *baixa ? "S" : "N");
  return true;
}

void newTelaLivro::TrocaArmz() {
  core::Tela tela(*this);
  platform::log::info("VOLTA DO INICIO ::: ");
  // The choice of storage is cleared before the scene load, so the first scene finds no path
  // chosen.
  tela.grava(chaves::foiEscolhido, "false");
  tela.grava(chaves::EscolherSDJa, 0);
  tela.grava(chaves::CaminhoEscolhido, "");
  tela.grava(chaves::ModoOnLine, 0);
  tela.carrega_cena_inicial();
}

void newTelaLivro::chamaSenha() {
  core::Tela tela(*this);
  tela.grava(chaves::ativaVolta, "1");
  tela.carrega_cena("telaLogin");
}

void newTelaLivro::chamaTelaLivro() {
  core::mostra(loading);
  platform::log::info(std::string("CHAMA TELA :::: ") + (ControlePlayer::Video ? "true" : "false"));
  if (ControlePlayer::Video) {
    // In video mode the player stays on this screen, so the loading sign just shown is taken away
    // again.
    core::esconde(loading);
    return;
  }
  core::Tela(*this).carrega_cena("telaLivros");
}

void newTelaLivro::chamaTelaLivro2() {
  core::mostra(loading);
  // The scene follows TIPOdeMIDIA here, not ControlePlayer::Video, so video has a destination too.
  core::Tela(*this).carrega_cena(Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO ? "telaLivrosVideo" : "telaLivros");
}

void newTelaLivro::recarrega() { core::Tela(*this).carrega_cena("download"); }
