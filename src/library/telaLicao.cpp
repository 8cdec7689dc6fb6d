/*
 * Shows a book's folder as buttons and lets the reader walk through its sub-folders. start picks
 * the folder, either the book's own or the one remembered in Estaticos, and CarregaListaPastas
 * reads it, as it does for each later step down or up. It fills pastaT and starts atualizaLista,
 * which replaces the old buttons with new ones. The current folder and root are copied to
 * Estaticos, so they outlive this component.
 */
#include "library/telaLicao.h"

#include <filesystem>

#include "core/Estaticos.h"
#include "core/kit.h"
#include "library/clickLoadUsuario.h"
#include "library/lista_botoes.h"
#include "library/pastas.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "platform/widgets/style.h"

using core::esconde;
using core::mostra;

core::Tela telaLicao::kit() const { return core::Tela(*this); }

void telaLicao::describe(platform::Fields& f) {
  f.component("nomeLivro", nomeLivro);
  f.text("botaoPreab", botaoPreab);
  f.object("painel", painel);
  f.component("barra", barra);
  f.object("BotaoProvas", BotaoProvas);
  f.object("voltaVideo", voltaVideo);
  f.object("loading", loading);
  f.object("textoLoading", textoLoading);
  menuLateral.describe(f);
}

void telaLicao::handlers(platform::Handlers& h) {
  h.add_text("ClicouTrocaPastaVideo", [this](const std::string& esta) { ClicouTrocaPastaVideo(esta); });
  h.add("VoltaPastaVideo", [this] { VoltaPastaVideo(); });
  h.add("chamaMenu", [this] { chamaMenu(); });
  h.add("someFundo", [this] { someFundo(); });
  h.add("chamaDownload", [this] { chamaDownload(); });
  h.add("chamaBooks", [this] { chamaBooks(); });
  h.add("chamaProva", [this] { chamaProva(); });
  h.add("chamaSenha", [this] { chamaSenha(); });
  h.add("voltar", [this] { voltar(); });
  h.add("espera", [this] { espera(); });
}

bool telaLicao::modo_video() const { return Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO; }

void telaLicao::awake() { esconde(menuLateral.telaPretaG); }

void telaLicao::start() {
  menuLateral.posiciona();
  instancia = this;
  kit().grava(chaves::prova, "licao");
  if (nomeLivro) nomeLivro->set_text(kit().le(chaves::nomeLivro));
  livro = kit().le(chaves::livroClicado);
  caminho1 = kit().le(chaves::CaminhoEscolhido);
  caminho = caminho1 + (modo_video() ? "/modulov" : "/modulo") + std::to_string(livro);
  // With content root "R" and book 3 these become "R/modulo3", or "R/modulov3" in video mode,
  // unless a remembered root replaces root and caminho just below.
  paraVoltar = root = caminho;
  // A non-empty remembered root wins over the one just built: with root "R/modulo3" and caminho
  // "R/modulo3/A" the screen reopens at "A". An empty one means a fresh start at the book folder.
  if (!Estaticos::root.empty()) {
    root = Estaticos::root;
    caminho = Estaticos::caminho;
  }
  Estaticos::root = root;
  if (!CarregaListaPastas(caminho)) {
    start_task(colocaTexto(kErroInicio));
    return;
  }
  verificaProvas();
}

void telaLicao::on_destroy() {
  // Clears the pointer only if it still names this screen, so a newer screen that has already set
  // it is left alone.
  if (instancia == this) instancia = nullptr;
}

bool telaLicao::CarregaListaPastas(const std::string& pasta) {
  Estaticos::caminho = pasta;
  // The way back shows only away from the book folder. The comparison is by normalized path, so a
  // doubled or trailing slash does not bring it up at the root.
  if (voltaVideo) voltaVideo->set_active(!library::mesma_pasta(pasta, root));
  pastaT.clear();
  std::string sem_dupla = library::sem_barra_dupla(pasta);
  kit().grava(chaves::caminhoAudio, sem_dupla);
  std::optional<std::vector<std::string>> nomes = library::lista_pasta(sem_dupla);
  if (!nomes) {
    platform::log::error("LICOES ::: pasta ilegivel " + sem_dupla);
    return false;
  }
  // pastaT must be filled before the task starts, because atualizaLista takes its names from
  // there.
  pastaT = std::move(*nomes);
  start_task(atualizaLista());
  return true;
}

void telaLicao::verificaProvas() {
  // In video mode the exams button keeps the state it had.
  if (modo_video() || !BotaoProvas) return;
  std::error_code erro;
  // is_directory returns false for a missing or unreadable folder, which hides the button without
  // an exception.
  BotaoProvas->set_active(std::filesystem::is_directory(
      library::sem_barra_dupla(caminho1 + "/modulo" + std::to_string(livro) + "p"), erro));
}

// The text is taken by value so that the coroutine owns it across the wait; a reference could
// outlive the caller's string.
platform::Task<> telaLicao::colocaTexto(std::string txt) {
  core::define_rotulo(textoLoading, "");
  co_await platform::seconds(2);
  core::define_rotulo(textoLoading, txt);
}

platform::Task<> telaLicao::atualizaLista() {
  // The old buttons are looked up by tag, so this must come before cria_botoes: the new ones carry
  // the same tag and would be destroyed with them.
  for (platform::Object* velho : kit().engine()->find_all_with_tag(kTagBotao)) velho->destroy();
  lessons = pastaT;
  cria_botoes();
  if (barra) barra->set_value(0);  // the top of the list
  co_await platform::seconds(0.2);
  espera();
}

void telaLicao::cria_botoes() {
  const core::Tela tela = kit();
  for (a = 0; a < static_cast<std::int32_t>(lessons.size()); ++a) {
    // A missing panel takes the same path as a failed template: one log line, and the buttons made
    // so far stay.
    platform::Object* botao = painel ? tela.instancia(botaoPreab, painel) : nullptr;
    if (!botao) {
      platform::log::error("LICOES ::: botao " + botaoPreab + " indisponivel");
      return;
    }
    library::BotaoLicao b = library::botao_licao(lessons[a]);
    botao->set_name(lessons[a]);  // scripts and tests reach a lesson by its folder name
    botao->set_world_position(painel->world_position());
    botao->set_local_rotation({0, 0, 0});
    botao->set_local_scale({kEscalaBotao, kEscalaBotao, kEscalaBotao});
    library::rotula_botao(botao, b.rotulo);
    if (auto* clique = botao->get<clickLoadUsuario>()) {
      // Ids count from 1 here, while the track lists count from 0.
      clique->id = a + 1;
      // The click gets the label, without any "+", while the object's name keeps the folder name
      // as it is on disk.
      clique->licao = b.rotulo;
      clique->scriptPrincipal = this;  // spares each button a search of the whole screen
      clique->loading = loading;
    }
    if (auto* botao_widget = botao->get<platform::Button>()) botao_widget->set_interactable(b.habilitado);
    if (!b.habilitado)
      if (platform::Label* texto = core::rotulo(botao)) texto->set_color(platform::style::kMuted);
  }
}

void telaLicao::ClicouTrocaPastaVideo(const std::string& esta) {
  paraVoltar = caminho;
  // esta is a single name below the current folder: "R/modulo3" and "A" give "R/modulo3/A".
  caminho = caminho + "/" + esta;
  lista_ou_avisa(caminho);
}

void telaLicao::VoltaPastaVideo() {
  // The climb goes one level for each call. CarregaListaPastas hides voltaVideo once the listed
  // folder is the root, which takes the button away there.
  caminho = library::pasta_acima(caminho);
  lista_ou_avisa(caminho);
}

void telaLicao::lista_ou_avisa(const std::string& pasta) {
  // Both directions of the walk report an unreadable folder the same way as start does.
  if (!CarregaListaPastas(pasta)) start_task(colocaTexto(kErroInicio));
}

void telaLicao::chamaDownload() {
  mostra(loading);
  kit().carrega_cena("download");
}

void telaLicao::chamaBooks() {
  mostra(loading);
  // A stored value of 1 leads to the download screen; any other value leads to the bookshelf.
  kit().carrega_cena(kit().le(chaves::ModoOnLine) == 1 ? "download" : "telaLivros");
}

void telaLicao::chamaProva() {
  mostra(loading);
  kit().grava(chaves::qVeio, "3");
  kit().carrega_cena("telaSenhaAdm");
}

void telaLicao::chamaSenha() {
  mostra(loading);
  kit().grava(chaves::ativaVolta, "1");
  kit().carrega_cena("telaLogin");
}

void telaLicao::voltar() {
  mostra(loading);
  kit().carrega_cena("telaLivros");
}

void telaLicao::espera() { esconde(loading); }
