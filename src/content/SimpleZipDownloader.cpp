#include "content/SimpleZipDownloader.h"

#include <cstdint>
#include <optional>

#include "content/UriHelper.h"
#include "content/archive_extraction.h"
#include "content/capas.h"
#include "content/instalacao.h"
#include "content/versoes.h"
#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/ControlePlayer.h"
#include "core/Dialogo.h"
#include "core/Estaticos.h"
#include "core/estado.h"
#include "core/kit.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/host/screen.h"
#include "platform/io/zip_stream.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "service/LivrosZelvo.h"

namespace {

// The toggled state of a tick mark: shown becomes hidden and hidden becomes shown.
bool alterna(platform::Object* marca) {
  bool mostrada = !marca->active_self();
  marca->set_active(mostrada);
  return mostrada;
}

void define_texto(platform::Label* rotulo, const std::string& texto) {
  if (rotulo) rotulo->set_text(texto);
}

void define_barra(platform::Image* barra, float fracao) {
  if (barra) barra->set_fill_amount(fracao);
}

// A screen holds one control per book (up to a few hundred), and each would read the same keys
// every frame; within one frame the first control reads them for all.
class UmaVezPorQuadro {
 public:
  bool primeira(const core::Tela& tela) {
    platform::Engine* engine = tela.engine();
    if (!engine) return false;
    const std::int64_t quadro = engine->clock().frame();
    if (engine == engine_ && quadro == quadro_) return false;
    engine_ = engine;
    quadro_ = quadro;
    return true;
  }

 private:
  const platform::Engine* engine_ = nullptr;
  std::int64_t quadro_ = -1;
};

// Shared by every control of the screen; SimpleZipDownloader::reset() puts them back.
UmaVezPorQuadro g_quadro_das_marcas;
UmaVezPorQuadro g_quadro_do_comeco;
bool g_comeca = false;  // this frame's "ComecaDownload" flag, until a control takes it

// Every opening of the screen clears all ticks: once per frame in which controls start, and
// keys already at 0 are left alone.
void zera_marcas(const core::Tela& tela) {
  if (!g_quadro_das_marcas.primeira(tela)) return;
  // One transaction for the 101 keys of a first opening.
  platform::store::Preferences* prefs = tela.engine()->services().prefs;
  if (!prefs) return;
  prefs->batch([&tela] {
    for (int n = 0; n <= content::kUltimoIdMarcavel; ++n) {
      const chaves::Inteiro chave = chaves::Dow_(n);
      if (tela.le(chave) != 0 || !tela.tem(chave)) tela.grava(chave, 0);
    }
  });
}

}  // namespace

void SimpleZipDownloader::describe(platform::Fields& f) {
  f.integer("id", id);
  f.object("Sel", Sel);
  f.flag("Baixa", Baixa);
  f.flag("BtnDownload", BtnDownload);
  f.component("TextoBotao", TextoBotao);
  f.record("Lista", [this](platform::Fields& r) {
    if (Lista.empty()) Lista.resize(1);
    InfoTemp& c = Lista.front();
    r.object("BoxDownload", c.BoxDownload);
    r.component("TxtLivro", c.TxtLivro);
    r.component("TxtPorcentagem", c.TxtPorcentagem);
    r.component("BarraLoad", c.BarraLoad);
  });
  f.object("Anima", Anima);
}

void SimpleZipDownloader::handlers(platform::Handlers& h) {
  h.add("SelecionaParaDownload", [this] { SelecionaParaDownload(); });
  h.add("clickDownload", [this] { clickDownload(); });
}

void SimpleZipDownloader::awake() {
  core::tela().set_never_sleep(true);
  core::Tela tela(*this);
  loading = tela.acha("Loading");
  textoLoading = tela.acha("textoLoading");
}

// Book controls come from a template, which cannot name the screen's progress box: every
// control finds the same box by its names.
void SimpleZipDownloader::acha_caixa() {
  if (Lista.empty()) Lista.resize(1);
  InfoTemp& c = Lista.front();
  core::Tela tela(*this);
  auto componente = [&tela]<typename T>(const char* nome, T*& alvo) {
    if (platform::Object* o = alvo ? nullptr : tela.acha(nome)) alvo = o->get<T>();
  };
  if (!c.BoxDownload) c.BoxDownload = tela.acha("BoxDownload");
  componente("TxtLivro", c.TxtLivro);
  componente("TxtPorcentagem", c.TxtPorcentagem);
  componente("BarraLoad", c.BarraLoad);
}

SimpleZipDownloader::InfoTemp& SimpleZipDownloader::caixa() {
  acha_caixa();
  return Lista.front();
}

void SimpleZipDownloader::start() {
  core::Tela tela(*this);
  if (!loading) loading = tela.acha("Loading");
  if (!textoLoading) textoLoading = tela.acha("textoLoading");
  if (BtnDownload && TextoBotao) {
    bool video = Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO;
    TextoBotao->set_text(content::face_botao(video, 0).texto);
    TextoBotao->set_color(platform::Color::rgb255(255, 255, 255));
  }
  core::esconde(Sel);
  versoesAtuais = tela.le(chaves::versoesZelvo);
  vAtualS = tela.le(chaves::versoesUsuario);
  versoes = core::divide(versoesAtuais, ',');
  vAtual = core::divide(vAtualS, ',');
  myText = core::rotulo(textoLoading);
  define_texto(myText, "");
  platform::log::info("ID BTN: " + std::to_string(id));
  zera_marcas(tela);
  if (Baixa)
    start_task(LeBaixa());
  else
    content::inicia_capa_download(*this, id, Anima);
}

// The first control to see the flag takes it; the others see it cleared.
void SimpleZipDownloader::update() {
  core::Tela tela(*this);
  if (g_quadro_do_comeco.primeira(tela)) g_comeca = tela.le(chaves::ComecaDownload) == "S";
  if (!g_comeca) return;
  g_comeca = false;
  tela.grava(chaves::ComecaDownload, "N");
  ComecaDownload();
}

void SimpleZipDownloader::SelecionaParaDownload() {
  core::Tela tela(*this);
  const std::string texto_id = std::to_string(id);
  if (Estaticos::OnLine()) {
    tela.grava(chaves::IdDownload, texto_id);
    start_task(Download(url, [this] { OnDownloadDone(); }, true));
    return;
  }
  if (!Sel) return;
  if (ControlePlayer::Video) {
    bool mostrada = alterna(Sel);
    ControleInfos::StrIDLIvro = texto_id;
    tela.grava(chaves::IdDownload, texto_id);
    if (mostrada) {
      ControlePlayer::IDVideoDownload = id;
      if (ControlePlayer::GuardaBtnVideo && ControlePlayer::GuardaBtnVideo != Sel)
        ControlePlayer::GuardaBtnVideo->set_active(false);
      ControlePlayer::GuardaBtnVideo = Sel;
      atualiza_botao_principal();
      return;
    }
    ControleLivros::RemoverLivroDownloadTemp(texto_id);
    ControlePlayer::IDVideoDownload = 0;
    ControlePlayer::GuardaBtnVideo = nullptr;
    tela.grava(chaves::Dow_(id), 0);
    atualiza_botao_principal();
    return;
  }
  platform::log::info("FAZER DOWNLOAD: " + chaves::Dow_(id).nome);
  if (alterna(Sel)) {
    ControleLivros::SalvarLivroDownloadTemp(texto_id, "", "", Estaticos::TIPOdeMIDIA(), tela.le(chaves::CaminhoEscolhido));
    tela.grava(chaves::Dow_(id), 1);
  } else {
    ControleLivros::RemoverLivroDownloadTemp(texto_id);
    tela.grava(chaves::Dow_(id), 0);
  }
  atualiza_botao_principal();
}

// The main button takes taps only while a tick shows; it follows a tick at once, so a tap
// right after ticking is not swallowed while the once-a-second refresh is still to come.
void SimpleZipDownloader::atualiza_botao_principal() {
  platform::Object* principal = core::Tela(*this).acha("clickDownload");
  if (auto* botao = principal ? principal->get<SimpleZipDownloader>() : nullptr) botao->conta_marcados();
}

void SimpleZipDownloader::clickDownload() {
  core::Tela tela(*this);
  tela.grava(chaves::qVeio, "99");
  tela.grava(chaves::TelaDownload, "S");
  if (!ControlePlayer::Video) {
    tela.grava(chaves::IdDownload, content::ids_marcados(tela));
  } else {
    ControlePlayer::IDVideoDownload = content::maior_id_marcado(tela);
    ControleLivros::SalvarLivroDownloadTemp(std::to_string(ControlePlayer::IDVideoDownload), "", "",
                                            Estaticos::TIPOdeMIDIA(), tela.le(chaves::CaminhoEscolhido));
  }
  tela.carrega_cena("telaSenhaLogin2");
}

void SimpleZipDownloader::ComecaDownload() {
  core::Tela tela(*this);
  if (ControlePlayer::Video) {
    tela.carrega_cena("telaVideos");
    return;
  }
  platform::log::info("Baixa>>>> " + tela.le(chaves::IdDownload));
  platform::log::info("TIPO MIDIA: " + std::to_string(Estaticos::TIPOdeMIDIA()));
  // The ticked books wait here; each is recorded once it is installed.
  pendentes_ = std::move(ControleLivros::ListaTemp);
  ControleLivros::ListaTemp = {};
  start_task(Download(url, [this] { OnDownloadDone(); }, true));
}

platform::Task<> SimpleZipDownloader::Download(std::string, std::function<void()> aoTerminar, bool remove) {
  core::Tela tela(*this);
  falhou_ = false;
  // A swap that a kill cut short is finished, and downloads cut short leave, before new ones.
  if (const std::string raiz = tela.le(chaves::CaminhoEscolhido); !raiz.empty()) content::conclui_trocas(tela, raiz);
  if (LivrosZelvo::Livros.empty()) LivrosZelvo::Carrega(tela.le(chaves::LivrosDisponiveis));
  for (int livro : content::ids_para_baixar(tela.le(chaves::IdDownload))) {
    const std::string peca = std::to_string(livro);
    platform::log::info("BAIXAA::: " + peca + " TAM: " + std::to_string(peca.size()));
    const bool seguiu = co_await baixa_livro(livro, remove);
    if (!seguiu) break;
  }
  if (aoTerminar) aoTerminar();
  if (falhou_) co_return;  // the restart takes over
  co_await platform::seconds(1);
  define_texto(myText, "");
  core::esconde(loading);
  tela.grava(chaves::comecoOuDownload, "1");
  if (Estaticos::OnLine()) {
    tela.grava(chaves::livroClicado, id);
    tela.grava(chaves::nomeLivro, Estaticos::PegaNome(id));
    tela.carrega_cena("telaLicao");
  } else {
    tela.carrega_cena("download");
  }
}

// One transfer per archive, unpacked as it arrives; its outcome and the extraction's decide. False when the
// walk must stop (the restart is on its way).
platform::Task<bool> SimpleZipDownloader::baixa_livro(int livro, bool remove) {
  core::Tela tela(*this);
  const bool video = ControlePlayer::Video;
  url = content::endereco_arquivo(tela, livro, video);
  baixandoAgora = livro;
  core::mostra(loading);
  platform::log::info("URL:::: " + url);
  platform::log::info("CONTINUA DOWNLOAD");
  const std::string nome = UriHelper::GetFileName(url);
  platform::log::info("CONTINUA DOWNLOAD FILE ::: " + nome);
  docPath = tela.le(chaves::CaminhoEscolhido);
  platform::log::info("CONTINUA DOWNLOAD docPath ::: " + docPath);
  const std::string arquivo = content::junta_caminho(docPath, nome);
  platform::log::info("CONTINUA DOWNLOAD pasta ::: " + arquivo);

  if (nome.empty() || docPath.empty()) {
    platform::log::error("DOWNLOAD ERRO ::: sem endereco ou pasta para o livro " + std::to_string(livro));
    falha(kProblemaConexao, kFalhaDownload);
    co_return false;
  }
  platform::files::create_directories(docPath);
  const std::string provisoria = content::pasta_provisoria(docPath, livro);
  if (!content::limpa_provisoria(provisoria)) {
    falha(kFaltaEspaco, kFaltaEspaco);
    co_return false;
  }
  // The archive is unpacked into the staging folder while it arrives.
  std::shared_ptr<platform::ZipStream> extracao = content::inicia_extracao(arquivo, provisoria);
  std::shared_ptr<platform::net::HttpRequest> pedido = co_await transfere(extracao);
  // An archive that broke a rule, or a disk that filled while it was unpacked, stopped the
  // transfer: it is the extraction's failure, not the connection's.
  if (extracao->failed()) {
    platform::log::error(std::string("UNZIP ERRO ::: ") + platform::zip_result_name(extracao->result()) + ": " +
                         extracao->error());
    content::descarta(arquivo, provisoria);
    falha(kFaltaEspaco, kFaltaEspaco);
    co_return false;
  }
  if (pedido->failed()) {
    platform::log::error("DOWNLOAD ERRO ::: " + (parou_ ? std::string("parado") : pedido->error()));
    extracao.reset();  // stops it and takes back what it wrote
    content::descarta(arquivo, provisoria);
    // A full card wants room, not a better connection.
    if (pedido->no_space())
      falha(kFaltaEspaco, kFaltaEspaco);
    else
      falha(kProblemaConexao, kFalhaDownload);
    co_return false;
  }
  platform::log::info("File successfully downloaded and saved to " + arquivo);

  content::AoExtrair ao_extrair = [this](const platform::ZipStream& e) { mostra_extracao(e); };
  const int resultado = co_await content::conclui_extracao(extracao, ao_extrair);
  extracao.reset();
  if (resultado != platform::ZipResult::Ok || !content::instala(tela, provisoria, docPath, registro(livro, video))) {
    content::descarta(arquivo, provisoria);
    falha(kFaltaEspaco, kFaltaEspaco);
    co_return false;
  }
  if (remove) platform::files::remove_file(arquivo);
  platform::log::info("Done");
  instalado(livro);
  co_return true;
}

// The archive's transfer into the extraction, resumed from the byte reached when it breaks
// mid-body (a reset, or the watchdog ending a stalled transfer), up to kRetomadas times after
// waits of 1, 2 and 4 s. An error status, a full disk (the archive and 5 % more must fit before a
// byte is written), an answer that names no version of the file or a failed extraction is not
// resumed: the failure path takes it as it is. The body is received and fed to the extraction on
// the client's network thread, so a busy frame never leaves the socket idle.
platform::Task<std::shared_ptr<platform::net::HttpRequest>> SimpleZipDownloader::transfere(
    std::shared_ptr<platform::ZipStream> extracao) {
  core::Tela tela(*this);
  const std::shared_ptr<platform::net::BodySink> corpo = content::alimentador(extracao);
  auto pede = [&](platform::net::ResumeFrom de) {
    return tela.http().download_to_sink(
        url, corpo, {.resume = de, .room_margin = content::kMargemEspaco, .on_network_thread = true}, docPath);
  };
  std::shared_ptr<platform::net::HttpRequest> pedido = pede({});
  for (int tentativa = 0;; ++tentativa) {
    parou_ = false;
    start_task(ShowProgress(pedido));
    co_await platform::until_done(pedido);
    extracao->flush();  // what arrived is unpacked while the transfer waits to resume
    if (!pedido->failed() || extracao->failed() || tentativa >= content::kRetomadas || !content::retomavel(*pedido))
      co_return pedido;
    const platform::net::ResumeFrom de{pedido->bytes_received(), pedido->validator()};
    platform::log::warn("DOWNLOAD RETOMA ::: livro " + std::to_string(baixandoAgora) + " do byte " +
                        std::to_string(de.offset) + " ::: " + (parou_ ? std::string("parado") : pedido->error()));
    InfoTemp& box = caixa();
    core::mostra(box.BoxDownload);
    define_texto(box.TxtPorcentagem, kReconectando);
    // What arrived is kept: the bar says so while the transfer waits, even when the connection
    // dropped before the box read any progress.
    define_barra(box.BarraLoad, pedido->progress());
    co_await platform::seconds(content::espera_retomada(tentativa));
    pedido = pede(de);
  }
}

platform::Task<> SimpleZipDownloader::ShowProgress(std::shared_ptr<platform::net::HttpRequest> transferencia) {
  core::mostra(loading);
  platform::log::info("SHOW PROGRESS");
  InfoTemp& box = caixa();
  core::mostra(box.BoxDownload);
  define_texto(box.TxtLivro, LivrosZelvo::pegaNomeLivro(baixandoAgora));
  define_barra(box.BarraLoad, 0);
  define_texto(box.TxtPorcentagem, "");
  vigia_ = {};
  while (!transferencia->done()) {
    co_await platform::end_of_frame();
    const float progresso = transferencia->progress();
    define_texto(box.TxtPorcentagem, content::porcentagem_f1(progresso * 100));
    define_barra(box.BarraLoad, progresso);
    if (progresso >= content::kProgressoAguarde) {
      define_texto(box.TxtPorcentagem, kAguarde);
      define_barra(box.BarraLoad, 1);
    }
    co_await platform::seconds(0.1);
    if (transferencia->done()) break;
    // Bytes received rather than the fraction: a body of unknown length moves them too.
    if (vigia_.leitura(static_cast<double>(transferencia->bytes_received()))) {
      platform::log::error("DEU ERRO DOWN ::: >> ::: " + std::to_string(baixandoAgora));
      core::esconde(box.BoxDownload);
      // The download task sees the ended transfer and restarts the application once.
      parou_ = true;
      transferencia->cancel();
    }
  }
}

// After "Aguarde..." the box follows the extraction: files unpacked and bytes written.
void SimpleZipDownloader::mostra_extracao(const platform::ZipStream& e) {
  InfoTemp& box = caixa();
  const std::uint64_t total = e.bytes_total();
  define_texto(box.TxtPorcentagem, content::texto_extracao(e.entries_done(), e.entries_total(), e.bytes_done(), total));
  define_barra(box.BarraLoad, total ? static_cast<float>(static_cast<double>(e.bytes_done()) / total) : 1.f);
}

void SimpleZipDownloader::falha(const std::string& status, const std::string& alerta) {
  define_texto(myText, status);
  core::Tela(*this).grava(chaves::erro, "caiu a net");
  falhou_ = true;
  start_task(Reinicia(alerta));
}

// What the install of book `livro` records, written under the swap's journal: in audio mode its
// element of the device's list becomes the server's ("0" when the server's list has none) and
// "VERSAOA" + id the book record's version; in both modes its ticked entries join the saved list.
content::Registro SimpleZipDownloader::registro(int livro, bool video) const {
  content::Registro r;
  r.livro = livro;
  if (!video) {
    r.versao = content::indice_valido(livro, versoes.size()) ? versoes[static_cast<std::size_t>(livro)] : "0";
    r.versaoa = LivrosZelvo::pegaVersao(livro);
  }
  r.salvos = content::pendentes_do_livro(pendentes_, std::to_string(livro));
  return r;
}

// The shared lists follow the device's list as the install wrote it.
void SimpleZipDownloader::instalado(int livro) {
  std::erase_if(pendentes_, [livro](const ControleLivros::InfoLivro& l) { return l.ID == std::to_string(livro); });
  vMudada = core::Tela(*this).le(chaves::versoesUsuario);
  vAtualS = vMudada;
  vAtual = content::divide_versoes(vMudada);
}

platform::Task<> SimpleZipDownloader::Reinicia(std::string msg) {
  Dialogo::Mostra(msg);
  co_await platform::seconds(5);
  core::Tela(*this).carrega_cena_inicial();
}

platform::Task<> SimpleZipDownloader::LeBaixa() {
  while (true) {
    co_await platform::seconds(1);
    conta_marcados();
  }
}

void SimpleZipDownloader::conta_marcados() {
  int marcados = 0;
  for (platform::Object* marca : core::Tela(*this).engine()->find_all_with_tag("Sel"))
    if (marca->active_in_hierarchy()) ++marcados;
  if (auto* botao = object().get<platform::Button>()) botao->set_interactable(marcados > 0);
  if (!BtnDownload || !TextoBotao) return;
  content::FaceBotao face = content::face_botao(ControlePlayer::Video, marcados);
  TextoBotao->set_text(face.texto);
  TextoBotao->set_color(face.cor);
}

void SimpleZipDownloader::reset() {
  versoesAtuais.clear();
  vAtualS.clear();
  versoes = {"1", "2"};
  vAtual = {"1", "2"};
  vMudada.clear();
  g_quadro_das_marcas = {};
  g_quadro_do_comeco = {};
  g_comeca = false;
}
