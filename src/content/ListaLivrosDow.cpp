#include "content/ListaLivrosDow.h"

#include <optional>

#include "content/botoes.h"
#include "content/catalogo.h"
#include "core/ControleLivros.h"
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

void ListaLivrosDow::describe(platform::Fields& f) {
  f.text("botaoPreab", botaoPreab);
  f.object("painel", painel);
  f.component("barra", barra);
  f.object("MensagemLivro", MensagemLivro);
  f.flag("TelaLivros", TelaLivros);
  f.flag("NovaTelaLivros", NovaTelaLivros);
  f.text("complementoPasta", complementoPasta);
}

void ListaLivrosDow::start() {
  if (NovaTelaLivros) return;
  platform::log::info("VERSOES USUARIO ::: " + Prefs::GetString("versoesUsuario"));
  Estaticos::caminho.clear();
  Estaticos::root.clear();
  ControlePlayer::GuardaBtnVideo = nullptr;
  ControlePlayer::IDVideoDownload = 0;
  Estaticos::CarregaDisponiveis();
  if (Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO) {
    complementoPasta += "v";
    ControlePlayer::Video = true;
    start_task(service::VerificaInternet([](bool online) {
      if (!online) service::carrega_cena("telaLivrosVideo");
    }));
  } else {
    ControlePlayer::Video = false;
  }
  if (TelaLivros) service::mostra(MensagemLivro);
  if (!TelaLivros) {
    Lista();
    return;
  }
  if (Estaticos::OnLine()) {
    service::carrega_cena("download");
    return;
  }
  ListaB();
}

platform::Object* ListaLivrosDow::cria_linha(const std::string& nome) {
  platform::Object* botao = content::cria_botao(botaoPreab, painel);
  if (botao) botao->set_name(nome);
  return botao;
}

namespace {

// Whether the list holds at least one book record (more than two fields).
bool tem_livro(const std::vector<std::string>& livros) {
  for (const std::string& livro : livros)
    if (service::divide(livro, '|').size() > 2) return true;
  return false;
}

void mostra_status(const std::string& texto) {
  service::define_rotulo(platform::Engine::current()->find("textoLoading"), texto);
}

}  // namespace

void ListaLivrosDow::Lista() {
  // The book list arrives with the storage screen; a screen opened without it reads the stored
  // list, which is the same text, and asks the web service when none is stored.
  if (LivrosZelvo::Livros.empty()) LivrosZelvo::Carrega(Estaticos::LivrosDisponiveis);
  if (!tem_livro(LivrosZelvo::Livros)) {
    start_task(BuscaLivros());
    return;
  }
  monta_lista();
}

platform::Task<> ListaLivrosDow::BuscaLivros() {
  co_await platform::next_frame();  // the controls clear the status line as they start
  mostra_status(kBuscando);
  auto pedido = service::pede_lista_livros();
  co_await platform::until_done(pedido);
  std::optional<std::string> lista = service::le_lista_livros(*pedido);
  if (!lista) {
    platform::log::error("LIVROS ::: " + (pedido->failed() ? pedido->error() : std::string("resposta sem lista")));
    mostra_status(kSemLista);
    content::esconde_loading();  // "Recarregar" asks again
    co_return;
  }
  platform::log::info("RESPOSTA LIVROS ::: " + *lista);
  Prefs::SetString("LivrosDisponiveis", *lista);
  Estaticos::CarregaDisponiveis();
  LivrosZelvo::Carrega(*lista);
  mostra_status("");
  monta_lista();
  // Rows made between two frames start and find their place in the next one: the busy overlay
  // covers them until then.
  platform::Object* loading = platform::Engine::current()->find("Loading");
  service::mostra(loading);
  co_await platform::next_frame();
  service::esconde(loading);
}

// The container's grid places the rows as they come; there is no layout to switch off first.
void ListaLivrosDow::monta_lista() {
  const std::vector<std::string>& livros = LivrosZelvo::Livros;
  if (Estaticos::OnLine()) {
    // The list ends every record with "*": its empty last piece is not a book.
    std::size_t registros = livros.size() - (!livros.empty() && livros.back().empty() ? 1 : 0);
    content::limpa_pastas_online(Prefs::GetString("CaminhoEscolhido"), complementoPasta,
                                 static_cast<int>(registros));
  }
  bool video = Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO;
  for (const std::string& livro : livros) {
    std::vector<std::string> campos = service::divide(livro, '|');
    if (campos.size() <= 2) continue;
    int id = 0;
    bool numerico = service::numero(campos[0], id);
    if (video && (!numerico || !content::tem_video(Estaticos::LivrosVideo(), id))) continue;
    cria_linha_download(campos);
  }
  content::barra_no_topo(barra);
  content::esconde_loading();
}

void ListaLivrosDow::cria_linha_download(const std::vector<std::string>& campos) {
  platform::Object* botao = cria_linha(campos[0]);
  if (!botao) return;
  int id = 0;
  if (service::numero(campos[0], id)) content::define_id_controle(*botao, id);
  if (platform::Object* nome = botao->child("Nome")) service::define_rotulo(nome, campos[1]);
  for (const ControleLivros::InfoLivro& baixado : ControleLivros::StrSave.ListaDownload)
    if (baixado.ID == campos[0] && baixado.TipoMidia == Estaticos::TIPOdeMIDIA())
      content::torna_interativo(*botao, false);
  if (Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO && campos[0] == "59") botao->destroy();
}

void ListaLivrosDow::ListaB() {
  livrosBaixados.clear();
  for (const ControleLivros::InfoLivro& baixado : ControleLivros::StrSave.ListaDownload) {
    if (baixado.TipoMidia != Estaticos::TIPOdeMIDIA()) continue;
    platform::Object* botao = cria_linha(baixado.ID);
    platform::log::info("LivroID >>> " + baixado.ID);
    if (!botao) continue;
    livrosBaixados.push_back(botao);
  }
  content::barra_no_topo(barra);
  content::esconde_loading();
  verificaLivros();
}

void ListaLivrosDow::verificaLivros() {
  int listados = static_cast<int>(livrosBaixados.size());
  if (listados > 0) {
    service::esconde(MensagemLivro);
    Prefs::SetInt("ContLivros", listados);
    return;
  }
  if (Prefs::GetInt("EscolherSDJa") == 1 && Prefs::GetInt("ContLivros") > 0) {
    Prefs::SetInt("ContLivros", 0);
    Prefs::SetInt("EscolherSDJa", 0);
    service::carrega_cena_inicial();
  }
  service::mostra(MensagemLivro);
}
