/*
 * Drives a three-level menu of modules, one module's contents and one folder's videos. At start it
 * loads the saved downloads and the book id, then reads the catalogue into respJson. Each level
 * clears the button box and fills it again from that copy, so going back needs no second read. A
 * tap on a video ends in CliqueDownload, which plays it, asks for the login or downloads it. The
 * module title held in ControleInfos is part of how a download is recognised, so it must be
 * current before video buttons are built or tapped.
 */
#include "video/DownloadVideo.h"

#include "core/ControleInfos.h"
#include "core/ControleMensagem.h"
#include "core/Estaticos.h"
#include "core/ControlePlayer.h"
#include "core/kit.h"
#include "core/video_caminhos.h"
#include "library/clickLoadUsuarioA.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "video/capa_video.h"

namespace {

platform::Button* botao(platform::Object* o) { return o ? o->get<platform::Button>() : nullptr; }

// Adds a listener and keeps those already there, so calling it twice on one button runs both
// actions. An object that is null or has no button is ignored.
void ao_tocar(platform::Object* o, std::function<void()> acao) {
  if (platform::Button* b = botao(o)) b->on_click().add_listener(std::move(acao));
}

// Unlike the button helpers above, this one needs a non-null object, so callers check the new
// button first.
void bloqueia_item(platform::Object* o) {
  if (auto* item = o->get<clickLoadUsuarioA>()) item->BloquearAcao = true;
}

void define_rotulo(platform::Object* o, const std::string& texto) {
  if (auto* rotulo = o->get_in_children<platform::Label>()) rotulo->set_text(texto);
}

// The direct children named "BtnDownload".
template <typename Fn>
void cada_marcador(platform::Object* btn, Fn fn) {
  // Null is an ordinary input here: CliqueDownload passes on the null it gets from single-video
  // buttons and from buttons that are already gone.
  if (!btn) return;
  for (const auto& filho : btn->children())
    if (filho->name() == DownloadVideo::kMarcador) fn(filho.get());
}

void mostra_marcadores(platform::Object* btn, bool mostrar) {
  cada_marcador(btn, [mostrar](platform::Object* m) { m->set_active(mostrar); });
}

// A saved download with this name and module folder (of any book) counts as on the device.
bool ja_baixado_em_algum_livro(const std::string& s) {
  bool achou = false;
  for (const InfosDownload& x : ControleInfos::StrSaveDown.ListaDownload) {
    platform::log::debug("Verifica btn ::: " + ControleInfos::StrPastaLegenda + " x::: " + x.StrPasta);
    if (x.StrVideo == s && x.StrPasta == ControleInfos::StrPastaLegenda) achou = true;
  }
  return achou;
}

// Also compares the book, which the check for the markers does not. This stricter answer decides
// whether a tap plays the video or goes on to the download path.
bool ja_baixado_neste_livro(const std::string& s) {
  for (const InfosDownload& x : ControleInfos::StrSaveDown.ListaDownload)
    if (x.IDLivro == ControleInfos::StrIDLIvro && x.StrVideo == s && x.StrPasta == ControleInfos::StrPastaLegenda)
      return true;
  return false;
}

// "file://" + the catalogue file's path, each path segment percent-encoded.
std::string endereco_do_catalogo(const core::Tela& tela, const std::string& id) {
  // The slash is added just when it is missing, so with id 12 both "dados" and "dados/" lead to
  // "dados/12.json".
  std::string pasta = tela.plataforma().asset_folder;
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return "file://" + core::video::codifica_segmentos(pasta + id + ".json", true);
}

// The loading overlay (or the message of a download refused at once) is made on the top scene:
// when the tap came from a scene on top of the catalogue (the coordinator's login, or the
// player's next and previous), that scene unloads at once and would take it along, leaving the
// download without its percentage and the catalogue open to taps. It moves to the catalogue's
// own scene.
void poe_overlay_na_cena(platform::Scene* cena) {
  platform::Object* overlay = ControleInfos::CanvasInstanciado();
  // An overlay that has a parent is not a root of its scene and cannot be detached as one, so it
  // stays where it is, as does one already in the right scene.
  if (!cena || !overlay || !overlay->scene() || overlay->scene() == cena || overlay->parent()) return;
  if (auto solto = overlay->scene()->detach_root(overlay)) cena->add_root(std::move(solto));
}

}  // namespace

void DownloadVideo::describe(platform::Fields& f) {
  f.text("BtnPasta", BtnPasta);
  f.text("BtnVideo", BtnVideo);
  f.required("BoxBotoes", BoxBotoes);
  f.component("TxtTitulo", TxtTitulo);
  f.object("Loading", Loading);
  f.object("CapaLivro", CapaLivro);
}

void DownloadVideo::handlers(platform::Handlers& h) {
  h.add("Voltar", [this] { Voltar(); });
  h.add_int("cliquePasta", [this](int i) { cliquePasta(i); });
  h.add_int("botoesVideo", [this](int i) { botoesVideo(i); });
}

// These members are static and outlive the scene, so they have to be emptied explicitly.
void DownloadVideo::reset() {
  ListaVideoLesson.clear();
  GuardaBtn = {};
  GuardaStr.clear();
}

void DownloadVideo::start() {
  if (Estaticos::OnLine() && ControlePlayer::Video) {
    // One file, never a folder: nothing below it is touched.
    const std::string online = core::Tela(*this).plataforma().data_folder + "/OrlanVideos/Online";
    if (platform::files::is_file(online)) platform::files::remove_file(online);
  }
  // The saved downloads must be in memory before the catalogue task builds buttons, because the
  // markers and the taps search that list.
  ControleInfos::LoadSave();
  ControleInfos::LoadSaveDownload();
  id = core::Tela(*this).le(chaves::IdDownload);
  contConteudo = 1;
  if (CapaLivro) start_task(video::capa_video(core::Tela(*this), *CapaLivro, id));
  start_task(TarefaArquivo());
}

platform::Task<> DownloadVideo::TarefaArquivo() {
  platform::log::info("ID ::: " + id);
  core::Tela tela(*this);
  platform::net::HttpClient* http = tela.cliente_http();
  // The id becomes part of a file path, so it must be a plain decimal number before the address is
  // built.
  if (!core::video::id_decimal(id) || !http) {
    platform::log::error("CATALOGO ::: livro inválido " + id);
    avisa_incompleto();
    co_return;
  }
  auto pedido = co_await platform::until_done(http->get_text(endereco_do_catalogo(tela, id)));
  if (pedido->failed()) platform::log::error("CATALOGO ::: " + pedido->error());
  // A failed read continues as empty text, which leaves one place, the header check in
  // instaciaBtnPasta, to decide whether there is a catalogue to show.
  respJson = video::le_catalogo(pedido->failed() ? std::string() : pedido->text());
  instaciaBtnPasta();
}

void DownloadVideo::avisa_incompleto() {
  core::esconde(Loading);
  // The message appears once per controller, however many incomplete levels are opened, while the
  // loading sign is hidden on each call.
  if (aviso_mostrado_) return;
  aviso_mostrado_ = true;
  ControleMensagem::InstanciaMsg(kMsgCatalogo);
}

platform::Object* DownloadVideo::novo_botao(const std::string& modelo, const std::string& rotulo) {
  platform::Object* b = core::Tela(*this).instancia(modelo, BoxBotoes);
  if (b) define_rotulo(b, rotulo);
  return b;
}

void DownloadVideo::limpa_botoes() {
  if (!BoxBotoes) return;
  for (const auto& filho : BoxBotoes->children()) filho->destroy();
}

// Guards both the index that arrives from a button handler and the remembered idModulo, which may
// point at nothing when the catalogue has no modules.
bool DownloadVideo::modulo_valido(int i) const {
  return i >= 0 && i < static_cast<int>(respJson.Modulo.size());
}

// Builds level 1, both after the file is read and when Voltar leaves a module. It does not touch
// contConteudo, so a caller coming from another level sets that itself.
void DownloadVideo::instaciaBtnPasta() {
  if (!respJson.cabecalho) {
    avisa_incompleto();
    return;
  }
  ControleInfos::CaminhoVideo = respJson.CaminhoRaiz;
  ControleInfos::TituloLivroVideo = respJson.Livro;
  if (TxtTitulo) TxtTitulo->set_text(respJson.Livro);
  limpa_botoes();
  for (int i = 0; i < static_cast<int>(respJson.Modulo.size()); ++i) {
    const video::ModuloVideo& modulo = respJson.Modulo[static_cast<std::size_t>(i)];
    // A module with a title opens as a folder; one without a title stands for a single video and
    // gets a download action instead.
    if (!modulo.Titulo.empty()) {
      platform::Object* b = novo_botao(BtnPasta, modulo.Titulo);
      if (!b) continue;
      bloqueia_item(b);
      ao_tocar(b, [this, i] { cliquePasta(i); });
      continue;
    }
    const std::string s = modulo.video_unico();
    platform::Object* b = novo_botao(BtnPasta, s);
    if (!b) continue;
    // A single video opens no folder: the folder button's arrow would promise one.
    core::esconde(b->child(kSeta));
    // A tap on the button itself passes null, so no marker or button changes during the download.
    // A tap on the marker passes the marker, which is then disabled until the download ends.
    ao_tocar(b, [this, s] { CliqueDownload(s, nullptr); });
    cada_marcador(b, [this, s](platform::Object* m) {
      ObjetoGuardado marcador(m);
      ao_tocar(m, [this, s, marcador] { CliqueDownload(s, marcador.get()); });
    });
  }
  carregado = true;
  core::esconde(Loading);
  // An incomplete catalogue still shows the modules that could be read, and the message comes on
  // top of them.
  if (!respJson.inteiro) avisa_incompleto();
}

// Adds one video to the screen and to ListaVideoLesson together, so both keep the same order. The
// guarded reference lets the listener and the list outlive the button, since it reads null after
// the button is gone.
void DownloadVideo::adiciona_video(const std::string& s, bool bloquear) {
  platform::Object* b = novo_botao(BtnVideo, s);
  if (!b) return;
  if (bloquear) bloqueia_item(b);
  ObjetoGuardado guardado(b);
  ao_tocar(b, [this, s, guardado] { CliqueDownload(s, guardado.get()); });
  ListaVideoLesson.push_back({guardado, s});
  cada_marcador(b, [&s](platform::Object* m) {
    platform::log::debug("Verifica btn ::: " + m->name());
    if (ja_baixado_em_algum_livro(s)) m->set_active(false);
  });
}

void DownloadVideo::cliquePasta(int i) {
  if (!modulo_valido(i)) return;
  const video::ModuloVideo& modulo = respJson.Modulo[static_cast<std::size_t>(i)];
  contConteudo = 2;
  idModulo = i;
  // Must be set before the buttons are built: adiciona_video compares saved downloads with this
  // folder to decide whether a marker is hidden.
  ControleInfos::StrPastaLegenda = modulo.Titulo;
  limpa_botoes();
  ListaVideoLesson.clear();
  for (int n = 0; n < static_cast<int>(modulo.Conteudo.size()); ++n) {
    const video::ConteudoVideo& conteudo = modulo.Conteudo[static_cast<std::size_t>(n)];
    if (!conteudo.Pasta.empty()) {
      platform::Object* b = novo_botao(BtnPasta, conteudo.Pasta);
      // The index is the position in Conteudo, not among the buttons: after an entry with three
      // loose videos, a folder at position 1 is the fourth button but still passes 1.
      if (b) ao_tocar(b, [this, n] { botoesVideo(n); });
      continue;
    }
    for (const std::string& s : conteudo.Videos) adiciona_video(s, true);
  }
  if (!modulo.inteiro) avisa_incompleto();
}

// Works on the module that cliquePasta last opened, so that call has to come first. The module
// title in StrPastaLegenda stays as it was, and the folder name goes into StrPastaVideo.
void DownloadVideo::botoesVideo(int n) {
  if (!modulo_valido(idModulo)) return;
  const video::ModuloVideo& modulo = respJson.Modulo[static_cast<std::size_t>(idModulo)];
  if (n < 0 || n >= static_cast<int>(modulo.Conteudo.size())) return;
  const video::ConteudoVideo& conteudo = modulo.Conteudo[static_cast<std::size_t>(n)];
  contConteudo = 3;
  ControleInfos::StrPastaVideo = conteudo.Pasta;
  limpa_botoes();
  ListaVideoLesson.clear();
  for (const std::string& s : conteudo.Videos) adiciona_video(s, false);
  if (!conteudo.inteiro) avisa_incompleto();
}

void DownloadVideo::CliqueDownload(const std::string& strVideo, platform::Object* btn) {
  ControleInfos::StrVideo = strVideo;
  if (ja_baixado_neste_livro(strVideo)) {
    platform::log::info("JA TEM DOWNLOAD");
    mostra_marcadores(btn, false);
    cliqueVideo(strVideo);
    return;
  }
  platform::log::info(std::string("NAO TEM DOWNLOAD :: ") + (ControleInfos::DigitouSenha ? "True" : "False"));
  // The tap is stored before the login opens, because ContinuaDownloadAutorizado repeats
  // CliqueDownload with it. The repeated call checks the saved downloads again and goes past this
  // point only if DigitouSenha is set by then.
  if (!ControleInfos::DigitouSenha) {
    GuardaBtn = ObjetoGuardado(btn);
    GuardaStr = strVideo;
    core::Tela(*this).carrega_por_cima("telaSenhaLoginVideo");
    return;
  }
  mostra_marcadores(btn, false);
  // The user may change level while the download runs, which destroys the button. The callback
  // therefore asks the guard for it again, and the helpers accept the null it may return.
  ObjetoGuardado guardado(btn);
  if (platform::Button* b = botao(btn)) b->set_interactable(false);
  // Set before the task starts, so a callback that arrives at once still leaves it false.
  baixando = true;
  start_task(ControleInfos::DownloadVideo([this, guardado, strVideo](bool salvo) {
    baixando = false;
    platform::Object* b = guardado.get();
    if (platform::Button* bt = botao(b)) bt->set_interactable(true);
    // Success opens the player directly and leaves the marker hidden; failure brings the marker
    // back so that the video can be tried again.
    if (salvo) {
      cliqueVideo(strVideo);
    } else {
      mostra_marcadores(b, true);
    }
  }));
  // Comes after the start because the overlay has to exist before it can be moved.
  poe_overlay_na_cena(object().scene());
}

void DownloadVideo::cliqueVideo(const std::string& strVideo) {
  ControleInfos::StrVideo = strVideo;
  core::Tela(*this).carrega_por_cima("CenaVideo");
}

// Goes up one level at a time, 3 to 2 to 1, and from level 1 leaves for the download scene.
void DownloadVideo::Voltar() {
  if (contConteudo == 3) {
    ControleInfos::StrPastaVideo = "";
    cliquePasta(idModulo);
    contConteudo = 2;
  } else if (contConteudo == 2) {
    // Cleared before level 1 is shown, so its single videos are looked up with an empty module
    // folder and not with that of the module just left.
    ControleInfos::StrPastaLegenda = "";
    instaciaBtnPasta();
    contConteudo = 1;
  } else {
    core::Tela(*this).carrega_cena("download");
  }
}
