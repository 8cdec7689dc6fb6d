#include "content/newTelaLivro.h"

#include "content/botoes.h"
#include "content/catalogo.h"
#include "content/versoes.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "core/Prefs.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "service/LivrosZelvo.h"
#include "service/pedidos.h"
#include "service/respostas.h"
#include "service/tela.h"

void newTelaLivro::describe(platform::Fields& f) {
  f.texts("capas", capas);
  f.texts("idSequencia", idSequencia);
  f.text("botaoPreab", botaoPreab);
  f.object("painel", painel);
  f.component("barra", barra);
  f.object("loading", loading);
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
  co_await platform::seconds(0.1);
  txtLoading = service::rotulo(platform::Engine::current()->find("textoLoading"));
  auto pedido = service::pede_versao();
  co_await platform::until([p = pedido.get()] { return p->done(); });
  platform::log::info("CAMINHO >>> >>> " + pedido->text());
  platform::log::info("yyy.error >>> >>> " + pedido->error());
  if (pedido->failed()) {
    if (Prefs::GetString("comecoOuDownload") == "1") {
      platform::log::info("_______   deuErro");
      service::esconde(loading);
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
  std::string livros = Prefs::GetString("livros");
  platform::log::info("LIVROS ::: " + livros);
  if (livros.empty() && Prefs::GetString("status") == "N") {
    if (txtLoading) txtLoading->set_text(kSemLivros);
    co_return;
  }
  atualizaLista(content::livros_na_pasta(Prefs::GetString("CaminhoEscolhido")));
}

bool newTelaLivro::le_versoes(const std::string& resposta) {
  std::optional<std::string> lista = service::extrai_payload_sem_aspas(resposta);
  if (!lista) return false;
  Prefs::SetString("versoesZelvo", *lista);
  emerson = Prefs::GetString("versoesZelvo");
  vAtualS = Prefs::GetString("versoesUsuario");
  versoes = content::divide_versoes(emerson);
  vAtual = content::divide_versoes(vAtualS);
  return true;
}

void newTelaLivro::atualizaLista(std::string livros) {
  std::string status = Prefs::GetString("status");
  if (status != "O" && !livros.empty()) livros.pop_back();
  Prefs::SetString("livrosZelvo", livros);
  auto liberadas = content::posicoes_liberadas(status, capas, service::divide(livros, '-'));
  if (!liberadas) {
    platform::log::error("Erro: livro fora das capas");
    content::esconde_loading();
    return;
  }
  liberados = std::move(*liberadas);
  for (const std::string& l : liberados) platform::log::info("LIBERADO ::: " + l);
  for (std::size_t a = 0; a < capas.size(); ++a) {
    for (const std::string& liberado : liberados) {
      if (std::to_string(a) != liberado) continue;
      if (!cria_linha(a)) {
        content::esconde_loading();
        return;
      }
    }
    if (a + 2 == capas.size()) content::esconde_loading();
  }
  content::barra_no_topo(barra);
}

// One button for the cover at `posicao`; false (logged) when the position has no book id, or a
// version compared is missing or not a number.
bool newTelaLivro::cria_linha(std::size_t posicao) {
  platform::Object* botao = content::cria_botao(botaoPreab, painel);
  int id = 0;
  if (posicao >= idSequencia.size() || !service::numero(idSequencia[posicao], id)) {
    platform::log::error("Erro: posicao " + std::to_string(posicao) + " sem livro");
    return false;
  }
  if (botao) content::define_id_controle(*botao, id);
  std::optional<bool> baixa = content::precisa_baixar(versoes, vAtual, id);
  if (!baixa) {
    platform::log::error("Erro: versao do livro " + std::to_string(id) + " ilegivel");
    return false;
  }
  if (botao) content::torna_interativo(*botao, *baixa);
  Prefs::SetString("baixar" + std::to_string(id), *baixa ? "S" : "N");
  return true;
}

void newTelaLivro::TrocaArmz() {
  platform::log::info("VOLTA DO INICIO ::: ");
  Prefs::SetString("foiEscolhido", "false");
  Prefs::SetInt("EscolherSDJa", 0);
  Prefs::SetString("CaminhoEscolhido", "");
  Prefs::SetInt("ModoOnLine", 0);
  service::carrega_cena_inicial();
}

void newTelaLivro::chamaSenha() {
  Prefs::SetString("ativaVolta", "1");
  service::carrega_cena("telaLogin");
}

void newTelaLivro::chamaTelaLivro() {
  service::mostra(loading);
  platform::log::info(std::string("CHAMA TELA :::: ") + (ControlePlayer::Video ? "true" : "false"));
  if (ControlePlayer::Video) {
    service::esconde(loading);
    return;
  }
  service::carrega_cena("telaLivros");
}

void newTelaLivro::chamaTelaLivro2() {
  service::mostra(loading);
  service::carrega_cena(Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO ? "telaLivrosVideo" : "telaLivros");
}

void newTelaLivro::recarrega() { service::carrega_cena("download"); }
