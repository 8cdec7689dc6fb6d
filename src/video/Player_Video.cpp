/*
 * Drives one downloaded video from preparation to closing through flags that timed tasks set and
 * update() reads each frame. start() finds the video's place in the shared list and its file path,
 * then Preparando waits until the video is ready; PlayVideo must run before pausing and skipping
 * respond. While tocandoVideo is set the video moves the bar, and otherwise the bar's handle sets
 * the fill. Idle frames, counted in update(), start the timers that accept a screen tap again.
 * Leaving by the close control, the back action, a failure or a change of video goes through
 * FecharVideo.
 */
#include "video/Player_Video.h"

#include <algorithm>
#include <chrono>

#include "core/ControleInfos.h"
#include "core/kit.h"
#include "core/estado.h"
#include "platform/host/screen.h"
#include "platform/host/log.h"
#include "platform/media/movie_overlay.h"
#include "platform/media/video_surface.h"
#include "platform/scene/engine.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "ui/tirm_tween_move.h"
#include "video/DownloadVideo.h"
#include "video/tempos_video.h"

using core::esconde;
using core::mostra;

namespace {

constexpr const char* kCena = "CenaVideo";

std::string sem_mp4(std::string nome) {
  // The search starts over after each cut, so repeated endings go too: "aula.mp4.mp4" becomes
  // "aula".
  for (std::size_t at; (at = nome.find(".mp4")) != std::string::npos;) nome.erase(at, 4);
  return nome;
}

ui::Tirm_Tween_Move* tween_da_barra(platform::Object* barra) {
  return barra ? barra->get<ui::Tirm_Tween_Move>() : nullptr;
}

// The message box is made on the top scene, which is this player's: it moves to the catalogue
// below, so that it stays when the player's scene is unloaded.
void mostra_na_cena_de_baixo(platform::Engine* engine, const std::string& mensagem) {
  ControleInfos::InstanciaMsg(mensagem);
  platform::Object* caixa = ControleInfos::CanvasInstanciado();
  if (!engine || !caixa || !caixa->scene()) return;
  platform::Scene* de_baixo = engine->scenes().active();
  if (!de_baixo || de_baixo == caixa->scene()) return;
  if (auto solta = caixa->scene()->detach_root(caixa)) de_baixo->add_root(std::move(solta));
}

}  // namespace

Player_Video::Player_Video() = default;
Player_Video::~Player_Video() {
  // The unlock timer belongs to the address of desbloqueio_, not to the component, so it has to be
  // stopped by hand before that address and this object go away.
  if (platform::Engine* e = engine()) e->scheduler().stop_owner(&desbloqueio_);
}

void Player_Video::describe(platform::Fields& f) {
  f.object("CanvasLoad", CanvasLoad);
  f.object("CanvasHUD", CanvasHUD);
  f.component("BarraVideo", BarraVideo);
  f.component("BarraSlider", BarraSlider);
  f.objects("BtnPlayPause", BtnPlayPause);
  f.object("BoxBarra", BoxBarra);
  f.required_component("GoVideo", GoVideo);
  f.object("ImgBlock", ImgBlock);
  f.component("BtnAvancarVideo", BtnAvancarVideo);
  f.component("BtnRetrocederVideo", BtnRetrocederVideo);
  f.component("TxtNomeVideo", TxtNomeVideo);
  f.component("TxtTempoTotalVideo", TxtTempoTotalVideo);
  f.component("TxtTempoVideo", TxtTempoVideo);
  f.component("SliderSom", SliderSom);
  f.texts("imgPlayPause", imgPlayPause);
}

void Player_Video::handlers(platform::Handlers& h) {
  h.add("PlayVideo", [this] { PlayVideo(); });
  h.add("PausePlay", [this] { PausePlay(); });
  h.add_bool("AvancaTempo", [this](bool avanca) { AvancaTempo(avanca); });
  h.add_bool("ArrastarBarra", [this](bool down) { ArrastarBarra(down); });
  h.add("ClicarTela", [this] { ClicarTela(); });
  h.add_bool("EsconderBarra", [this](bool esconder) { EsconderBarra(esconder); });
  h.add("Volume", [this] { Volume(); });
  h.add_bool("TrocarVideo", [this](bool avancar) { TrocarVideo(avancar); });
  h.add("FecharVideo", [this] { FecharVideo(); });
  h.add_text("Voltar", [this](const std::string& cena) { Voltar(cena); });
}

void Player_Video::start() {
  core::Tela tela(*this);
  if (!tela.tem(chaves::VolumeVideo)) tela.grava(chaves::VolumeVideo, 0.5f);
  if (SliderSom) SliderSom->set_value_without_notify(tela.le(chaves::VolumeVideo));
  if (TxtNomeVideo) TxtNomeVideo->set_text(ControleInfos::TituloLivroVideo + " - " + sem_mp4(ControleInfos::StrVideo));
  core::tela().set_never_sleep(true);
  ControleInfos::LoadSave();
  // The saved downloads have to be loaded before procura_pasta searches them, and Volume() needs
  // the slider value set above.
  ControleInfos::LoadSaveDownload();
  procura_posicao();
  procura_pasta();
  Volume();
  ControleInfos::InstanciaLoading();
  start_task(Preparando());
}

// Escape (the back action) closes the player as its close control does, from the frame the
// player's scene is loaded.
void Player_Video::awake() {
  voltar_ = platform::add_back_action([this] {
    if (fechando_) return false;
    FecharVideo();
    return true;
  });
}

void Player_Video::on_destroy() {
  platform::remove_back_action(voltar_);
  engine()->scheduler().stop_owner(&desbloqueio_);
  if (GoVideo) GoVideo->stop();
}

void Player_Video::procura_posicao() {
  const auto& lista = DownloadVideo::ListaVideoLesson;
  if (lista.empty()) return;
  // The loop runs to the end, so with repeated names the last match wins; with no match idVideo
  // stays 0.
  for (cont = 0; cont < static_cast<std::int32_t>(lista.size()); ++cont)
    if (lista[cont].StrVideo == ControleInfos::StrVideo) idVideo = cont;
  ajusta_botoes_troca();
}

// On the player's black bar a disabled button is its icon dimmed: the kit's light veil over a
// disabled face would draw a grey box there, which reads as a highlighted button.
static void habilita_icone(platform::Button* botao, bool habilitado) {
  if (!botao) return;
  botao->set_interactable(habilitado);
  if (auto* icone = botao->object().get<platform::Image>()) {
    platform::Color cor = icone->color();
    cor.a = habilitado ? 1.f : 0.3f;
    icone->set_color(cor);
  }
}

void Player_Video::ajusta_botoes_troca() {
  const auto tamanho = static_cast<std::int32_t>(DownloadVideo::ListaVideoLesson.size());
  habilita_icone(BtnRetrocederVideo, idVideo != 0);
  habilita_icone(BtnAvancarVideo, idVideo == 0 || idVideo < tamanho - 1);
}

void Player_Video::procura_pasta() {
  for (const auto& x : ControleInfos::StrSaveDown.ListaDownload) {
    // All three keys have to match, and the first entry that does gives the path. Without one
    // pasta stays empty, which makes Preparando close the player.
    if (x.IDLivro == ControleInfos::StrIDLIvro && x.StrVideo == ControleInfos::StrVideo &&
        x.StrPasta == ControleInfos::StrPastaLegenda) {
      pasta = x.StrCaminho;
      return;
    }
  }
}

void Player_Video::tira_carregando() {
  if (platform::Object* overlay = ControleInfos::CanvasInstanciado()) overlay->destroy();
}

platform::Task<> Player_Video::Preparando() {
  co_await platform::seconds(0.2);
  if (pasta.empty()) {
    platform::log::info("NAO TEM PASTA ::: ");
    tira_carregando();
    FecharVideo();
    co_return;
  }
  platform::log::info("PASTAA ::: " + pasta);
  GoVideo->prepare(pasta);
  // Wall-clock time: a stepped or slowed frame clock must not shorten or stretch the limit.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLimitePreparo);
  while (!GoVideo->prepared()) {
    if (GoVideo->failed()) {
      falhou_ao_preparar(GoVideo->error());
      co_return;
    }
    if (std::chrono::steady_clock::now() > limite) {
      falhou_ao_preparar("nao ficou pronto em " + std::to_string(static_cast<int>(kLimitePreparo)) + " s");
      co_return;
    }
    platform::log::info("Preparing Video");
    co_await platform::next_frame();
  }
  platform::log::info("VideoPronto");
  tempoVideo = static_cast<float>(GoVideo->frame_count());
  // Ready does not mean playing: the controls appear and the video waits for PlayVideo.
  mostra(CanvasHUD);
  esconde(CanvasLoad);
  tira_carregando();
  transHr(GoVideo->length(), 2);
}

void Player_Video::falhou_ao_preparar(const std::string& motivo) {
  platform::log::error("VIDEO NAO ABRIU ::: " + pasta + " >> " + motivo);
  // The loading overlay goes first because it and the message box are reached through the same
  // CanvasInstanciado(): after the message is made, this call would destroy the message instead.
  tira_carregando();
  mostra_na_cena_de_baixo(engine(), kFalhaVideo);
  FecharVideo();
}

void Player_Video::update() {
  if (tocandoVideo) {
    transHr(GoVideo->time(), 1);
    const auto progresso = static_cast<float>(GoVideo->progress());
    if (BarraVideo) BarraVideo->set_fill_amount(progresso);
    if (BarraSlider) BarraSlider->set_value_without_notify(progresso);
  } else if (BarraVideo && BarraSlider) {
    // Without playback the fill follows the handle, which shows the target of a drag before its
    // release.
    BarraVideo->set_fill_amount(BarraSlider->value());
  }
  // Frames are counted, not seconds, and only while both flags hold: the count passes 350 on the
  // 351st frame, about 6 s at 60 frames a second. Clearing the flag keeps the timers from starting
  // again on the next frame.
  if (aguardandoInteracao && tocandoVideo && ++contSemInteracao > kQuadrosSemInteracao) {
    aguardandoInteracao = false;
    start_task(tempoSumirBarra(true));
    start_task(tempoSumirBtnPause());
  }
  segue_estado_do_play();
}

// Both buttons of the pair show what a tap does now: the seek bar's release shows the second
// one over the first whatever the video does, and two different pictures there would overlap.
void Player_Video::segue_estado_do_play() {
  // Index 0 is the picture for a stopped video and 1 for a playing one, so fewer than two leave
  // the buttons as they are.
  if (imgPlayPause.size() < 2) return;
  const std::string& figura = imgPlayPause[GoVideo->playing() ? 1 : 0];
  for (platform::Object* botao : BtnPlayPause)
    if (auto* imagem = botao ? botao->get<platform::Image>() : nullptr; imagem && imagem->sprite() != figura)
      imagem->set_sprite(figura);
}

void Player_Video::mostra_play_pause(std::size_t qual, bool visivel) {
  if (qual < BtnPlayPause.size()) {
    if (visivel) mostra(BtnPlayPause[qual]);
    else esconde(BtnPlayPause[qual]);
  }
}

void Player_Video::PlayVideo() {
  // clicouPlay drops repeated taps until PausePlay clears it; a tap during preparation is dropped
  // as well.
  if (clicouPlay || !GoVideo->prepared()) return;
  esconde(ImgBlock);
  clicouPlay = true;
  GoVideo->play();
  videoPreparado = true;
  tocandoVideo = true;
  mostra_play_pause(0, false);
  mostra_play_pause(1, true);
  // Seeking opens with this timer: podeArrastarBarra turns true one second after the first play.
  start_task(tempoSumirBtn(BtnPlayPause.empty() ? nullptr : BtnPlayPause[0]));
  start_task(tempoSumirBarra(true));
}

void Player_Video::PausePlay() {
  // videoPreparado is set by PlayVideo, not by Preparando, so this does nothing until the first
  // play.
  if (!videoPreparado) return;
  contSemInteracao = 0;
  clicouPlay = false;
  mostra_play_pause(1, false);
  mostra_play_pause(0, true);
  if (!GoVideo->playing()) {
    GoVideo->play();
    tocandoVideo = true;
    start_task(tempoSumirBtnPause());
    start_task(tempoSumirBarra(true));
  } else {
    GoVideo->pause();
    aguardandoInteracao = false;
    tocandoVideo = false;
  }
}

void Player_Video::AvancaTempo(bool avanca) {
  if (!videoPreparado) return;
  tocandoVideo = false;
  GoVideo->set_time(GoVideo->time() + (avanca ? 2.0 : -2.0));
  tocandoVideo = true;
}

void Player_Video::ArrastarBarra(bool down) {
  if (!podeArrastarBarra) return;
  aguardandoInteracao = false;
  contSemInteracao = 0;
  if (down) {
    stop_all_tasks();  // the unlock timer of a slide has an owner of its own and stays
    // update() stops writing the slider here, or it would pull the handle back to the playing
    // position during the drag.
    tocandoVideo = false;
    return;
  }
  transHr(GoVideo->time(), 1);
  const float valor = BarraSlider ? BarraSlider->value() : 0;
  // The slider holds a fraction of the length: 0.25 of a 120 s video seeks to 30 s.
  GoVideo->set_time(GoVideo->length() * valor);
  if (BarraVideo) BarraVideo->set_fill_amount(valor);
  mostra_play_pause(1, true);
  tocandoVideo = true;
  // The press cancelled the pending timers; with this flag and tocandoVideo set, the idle count in
  // update() starts them again.
  aguardandoInteracao = true;
}

void Player_Video::ClicarTela() {
  // One tap is taken per cycle. The flag comes back when a tempoSumirBarra(true) has run its 5 s,
  // and taps until then are dropped.
  if (!cliqueTela) return;
  cliqueTela = false;
  start_task(tempoAparecerBtn());
  start_task(tempoSumirBarra(false));
}

void Player_Video::EsconderBarra(bool esconder) {
  // A slide to where the bar already is would only make it jump: it is ignored.
  if (bloquearCliqueMenu || esconder == barraEscondida) return;
  auto* tween = tween_da_barra(BoxBarra);
  // Leaving before the lock is set matters: without a tween no timer would start to release it.
  if (!tween) return;
  bloquearCliqueMenu = true;
  barraEscondida = esconder;
  tween->mover.inicio = esconder ? platform::Vec3{0, 0, 0} : platform::Vec3{0, -1000, 0};
  tween->mover.destino = esconder ? platform::Vec3{0, -1000, 0} : platform::Vec3{0, 0, 0};
  // The ends are set before the tween is enabled; tempoDesbloquear turns it off a second later,
  // ready for the next slide.
  tween->set_enabled(true);
  engine()->scheduler().start(tempoDesbloquear(), &desbloqueio_);
}

void Player_Video::Volume() {
  if (!SliderSom) return;
  core::Tela(*this).grava(chaves::VolumeVideo, SliderSom->value());
  GoVideo->set_volume(SliderSom->value());
}

void Player_Video::TrocarVideo(bool avancar) {
  const auto& lista = DownloadVideo::ListaVideoLesson;
  const std::int32_t nova = idVideo + (avancar ? 1 : -1);
  if (nova < 0 || nova >= static_cast<std::int32_t>(lista.size())) return;
  idVideo = nova;
  // A copy, so the name stays valid whatever CliqueDownload does to the shared list.
  const InfoVideoLesson entrada = lista[nova];
  if (auto* catalogo = core::Tela(*this).componente<DownloadVideo>())
    catalogo->CliqueDownload(entrada.StrVideo, entrada.Btn.get());
  FecharVideo();
}

void Player_Video::FecharVideo() {
  // The back action, a failed preparation and the controls can each ask to close; the scene is
  // unloaded once.
  if (fechando_) return;
  fechando_ = true;
  GoVideo->stop();
  core::Tela(*this).descarrega_cena(kCena);
}

void Player_Video::Voltar(const std::string&) {
  GoVideo->stop();
}

void Player_Video::tocarVideoExterno(const std::string& caminho) {
  platform::log::info("VIDEO EXTERNO ::: " + caminho);
  platform::media::play_full_screen_movie(caminho);
}

std::string Player_Video::transHr(double valor, int qual) {
  const std::string texto = video::texto_transHr(valor);
  platform::Label* rotulo = qual == 2 ? TxtTempoTotalVideo : TxtTempoVideo;
  if (rotulo) rotulo->set_text(texto);
  return texto;
}

platform::Task<> Player_Video::tempoSumirBtn(platform::Object* btn) {
  co_await platform::seconds(1);
  esconde(btn);
  podeArrastarBarra = true;
}

// One second after a tap the idle count in update() may run again, which leads to the next
// tempoSumirBarra(true).
platform::Task<> Player_Video::tempoAparecerBtn() {
  co_await platform::seconds(1);
  aguardandoInteracao = true;
  podeArrastarBarra = true;
}

platform::Task<> Player_Video::tempoSumirBtnPause() {
  co_await platform::seconds(1);
  contSemInteracao = 0;
}

platform::Task<> Player_Video::tempoDesbloquear() {
  co_await platform::seconds(1);
  if (auto* tween = tween_da_barra(BoxBarra)) tween->set_enabled(false);
  bloquearCliqueMenu = false;
}

// The bar is not moved here. With true, 4 + 1 = 5 s pass before a screen tap is taken again; with
// false cliqueTela is left as it is.
platform::Task<> Player_Video::tempoSumirBarra(bool esconder) {
  co_await platform::seconds(esconder ? 4 : 0.5);
  co_await platform::seconds(1);
  if (esconder) cliqueTela = true;
}
