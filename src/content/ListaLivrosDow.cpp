#include "content/ListaLivrosDow.h"

#include <optional>

#include "content/botoes.h"
#include "content/catalogo.h"
#include "core/ControleLivros.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "core/kit.h"
#include "content/download_pipeline.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/widgets/label.h"
#include "platform/host/settings.h"
#include "platform/net/http.h"
#include "platform/widgets/controls.h"
#include "service/LivrosZelvo.h"
#include "service/enderecos.h"
#include "service/respostas.h"

namespace {

// Whether the list holds at least one book record (more than two fields).
bool tem_livro(const std::vector<std::string>& livros) {
  for (const std::string& livro : livros)
    if (core::divide(livro, '|').size() > 2) return true;
  return false;
}

}  // namespace

void ListaLivrosDow::describe(platform::Fields& f) {
  f.text("botaoPreab", botaoPreab);
  // The catalogue screen's list (NovaTelaLivros) has neither container nor scroll bar.
  f.object("painel", painel);
  f.component("barra", barra);
  f.object("MensagemLivro", MensagemLivro);
  f.flag("TelaLivros", TelaLivros);
  f.flag("NovaTelaLivros", NovaTelaLivros);
  f.text("complementoPasta", complementoPasta);
}

// The top bar's free space of the chosen storage, on the designs that have the label.
void ListaLivrosDow::mostra_espaco_livre(const core::Tela& tela) {
  platform::Object* rotulo = tela.acha("EspacoLivre");
  platform::Label* texto = rotulo ? rotulo->get<platform::Label>() : nullptr;
  if (!texto) return;
  const std::optional<std::uint64_t> livres = platform::files::free_space(tela.le(chaves::CaminhoEscolhido));
  texto->set_text(livres ? content::texto_livres(*livres) : "");
}

void ListaLivrosDow::start() {
  if (NovaTelaLivros) return;
  core::Tela tela(*this);
  platform::log::info("VERSOES USUARIO ::: " + platform::log::clip(tela.le(chaves::versoesUsuario)));
  Estaticos::caminho.clear();
  Estaticos::root.clear();
  ControlePlayer::GuardaBtnVideo = nullptr;
  ControlePlayer::IDVideoDownload = 0;
  Estaticos::CarregaDisponiveis();
  if (Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO) {
    complementoPasta += "v";
    ControlePlayer::Video = true;
    start_task(SemInternetVaiAosVideos());
  } else {
    ControlePlayer::Video = false;
  }
  mostra_espaco_livre(tela);
  if (TelaLivros) core::mostra(MensagemLivro);
  if (!TelaLivros) {
    Lista();
    return;
  }
  if (Estaticos::OnLine()) {
    tela.carrega_cena("download");
    return;
  }
  ListaB();
}

// The reachability probe: offline, video mode goes to the downloaded videos.
platform::Task<> ListaLivrosDow::SemInternetVaiAosVideos() {
  core::Tela tela(*this);
  auto sonda = co_await platform::until_done(tela.http().get_text(tela.ajustes().probe_address));
  if (sonda->failed()) tela.carrega_cena("telaLivrosVideo");
}

platform::Object* ListaLivrosDow::cria_linha(const std::string& nome) {
  if (!painel) return nullptr;
  platform::Object* botao = content::cria_botao(core::Tela(*this), botaoPreab, *painel);
  if (botao) botao->set_name(nome);
  return botao;
}

void ListaLivrosDow::mostra_status(const std::string& texto) {
  core::define_rotulo(core::Tela(*this).acha("textoLoading"), texto);
}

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
  core::Tela tela(*this);
  co_await platform::next_frame();  // the controls clear the status line as they start
  mostra_status(kBuscando);
  auto pedido = co_await platform::until_done(tela.http().get_text(service::url_lista_livros(tela.ajustes())));
  std::optional<std::string> lista;
  if (!pedido->failed()) lista = service::extrai_lista_livros(pedido->text());
  if (!lista) {
    platform::log::error("LIVROS ::: " + (pedido->failed() ? pedido->error() : std::string("resposta sem lista")));
    mostra_status(kSemLista);
    content::esconde_loading(tela);  // "Recarregar" asks again
    co_return;
  }
  platform::log::info("RESPOSTA LIVROS ::: " + *lista);
  tela.grava(chaves::LivrosDisponiveis, *lista);
  Estaticos::CarregaDisponiveis();
  LivrosZelvo::Carrega(*lista);
  mostra_status("");
  monta_lista();
  // Rows made between two frames start and find their place in the next one: the busy overlay
  // covers them until then.
  platform::Object* loading = tela.acha("Loading");
  core::mostra(loading);
  co_await platform::next_frame();
  core::esconde(loading);
}

// The container's grid places the rows as they come; there is no layout to switch off first.
void ListaLivrosDow::monta_lista() {
  core::Tela tela(*this);
  const std::vector<std::string>& livros = LivrosZelvo::Livros;
  if (Estaticos::OnLine()) {
    // The list ends every record with "*": its empty last piece is not a book.
    std::size_t registros = livros.size() - (!livros.empty() && livros.back().empty() ? 1 : 0);
    content::limpa_pastas_online(tela.le(chaves::CaminhoEscolhido), complementoPasta, static_cast<int>(registros));
  }
  bool video = Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO;
  for (const std::string& livro : livros) {
    std::vector<std::string> campos = core::divide(livro, '|');
    if (campos.size() <= 2) continue;
    int id = 0;
    bool numerico = core::numero(campos[0], id);
    if (video && (!numerico || !content::tem_video(Estaticos::LivrosVideo(), id))) continue;
    cria_linha_download(campos);
  }
  content::barra_no_topo(barra);
  content::esconde_loading(tela);
}

void ListaLivrosDow::cria_linha_download(const std::vector<std::string>& campos) {
  platform::Object* botao = cria_linha(campos[0]);
  if (!botao) return;
  int id = 0;
  if (core::numero(campos[0], id)) content::define_id_controle(*botao, id);
  core::define_rotulo(botao->child("Nome"), campos[1]);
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
  content::esconde_loading(core::Tela(*this));
  verificaLivros();
}

void ListaLivrosDow::verificaLivros() {
  core::Tela tela(*this);
  int listados = static_cast<int>(livrosBaixados.size());
  if (listados > 0) {
    core::esconde(MensagemLivro);
    tela.grava(chaves::ContLivros, listados);
    return;
  }
  if (tela.le(chaves::EscolherSDJa) == 1 && tela.le(chaves::ContLivros) > 0) {
    tela.grava(chaves::ContLivros, 0);
    tela.grava(chaves::EscolherSDJa, 0);
    tela.carrega_cena_inicial();
  }
  core::mostra(MensagemLivro);
}
