/*
 * Plays one video file either through the platform's movie player or in the scene, a choice
 * start() makes once and playerLocal keeps for later taps. In the scene, a task refreshes the
 * times and the seek bar every 0.1 s while the video runs; opening the menu pauses it, and
 * releasing the bar or skipping resumes it and hides the menu again. Both ways share the back
 * action and the path read at the start.
 */
#include "video/PlayerVideo.h"

#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/host/settings.h"
#include "platform/media/movie_overlay.h"
#include "platform/media/video_surface.h"
#include "platform/scene/engine.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/controls.h"
#include "video/tempos_video.h"

using core::esconde;
using core::mostra;

namespace {

// The piece of the description the level is read from, for the log (the Part's "VERSAO: ").
std::string peca_da_versao(const std::string& descricao) {
  // The piece is the text after the first dash, up to the next dash or space: "API-27 (X)" gives
  // "27", and a text with no dash gives an empty piece.
  const std::size_t traco = descricao.find('-');
  if (traco == std::string::npos) return "";
  std::string peca = descricao.substr(traco + 1);
  return peca.substr(0, peca.find_first_of("- "));
}

}  // namespace

PlayerVideo::PlayerVideo() = default;
PlayerVideo::~PlayerVideo() = default;

void PlayerVideo::describe(platform::Fields& f) {
  f.required_component("player", player);
  f.object("Menu", Menu);
  f.objects("Tempos", Tempos);
  f.component("barra", barra);
  f.objects("Box", Box);
}

void PlayerVideo::handlers(platform::Handlers& h) {
  h.add("ClicouInt", [this] { ClicouInt(); });
  h.add("SoltouBarra", [this] { SoltouBarra(); });
  h.add_bool("CliqueFuncaoVideo", [this](bool avancar) { CliqueFuncaoVideo(avancar); });
  h.add("Volta", [this] { Volta(); });
}

void PlayerVideo::start() {
  core::Tela tela(*this);
  arquivo_ = tela.le(chaves::nomeAudio);
  // Escape (the back action) leaves as the back button does, once the movie player is closed.
  voltar_ = platform::add_back_action([this] {
    Volta();
    return true;
  });
  const std::string descricao = tela.plataforma().device_description;
  platform::log::info("VERSAO: " + peca_da_versao(descricao));
  const std::optional<int> nivel = video::nivel_api(descricao);
  if (nivel && *nivel >= kNivelNativo) {
    platform::log::info("PLAYER NATIVO");
    playerLocal = false;
    for (platform::Object* o : Box) esconde(o);
    tocarVideo();
    return;
  }
  if (!nivel) platform::log::warn("VERSAO ::: a descricao do sistema nao traz o nivel da API: " + descricao);
  platform::log::info("PLAYER LOCAL");
  playerLocal = true;
  player->prepare(arquivo_);
  player->play();
  start_task(HabilitaMenu(false, 0.1));
  start_task(Atualiza());
}

void PlayerVideo::on_destroy() {
  platform::remove_back_action(voltar_);
  if (player) player->stop();
}

void PlayerVideo::tocarVideo() { platform::media::play_full_screen_movie(arquivo_); }

platform::Task<> PlayerVideo::HabilitaMenu(bool v, double tempo) {
  co_await platform::seconds(tempo);
  if (v) mostra(Menu);
  else esconde(Menu);
}

platform::Task<> PlayerVideo::Atualiza() {
  while (active_and_enabled()) {
    // While paused the bar is left alone, so the handle stays where the user drags it until
    // SoltouBarra reads it.
    if (player->playing()) {
      escreve_tempo(0, video::paraTempo(player->time()));
      escreve_tempo(1, video::paraTempo(player->length()));
      if (barra) {
        // The range is in seconds, which lets SoltouBarra pass the bar's value straight to
        // set_time: a 90 s video gives 0 to 90.
        barra->set_range(0, static_cast<float>(player->length()));
        barra->set_value_without_notify(static_cast<float>(player->time()));
      }
    }
    co_await platform::seconds(0.1);
  }
}

void PlayerVideo::escreve_tempo(std::size_t qual, const std::string& texto) {
  if (qual < Tempos.size()) core::define_rotulo(Tempos[qual], texto);
}

void PlayerVideo::ClicouInt() {
  // With the movie player a tap starts the file again, since nothing is playing in the scene that
  // could be paused.
  if (!playerLocal) {
    tocarVideo();
    return;
  }
  mostra(Menu);
  player->pause();
}

void PlayerVideo::SoltouBarra() {
  if (!playerLocal) {
    tocarVideo();
    return;
  }
  if (barra) player->set_time(barra->value());
  player->play();
  start_task(HabilitaMenu(false, 0.1));
}

void PlayerVideo::CliqueFuncaoVideo(bool avancar) {
  if (!player->playing()) return;
  player->pause();
  const double agora = player->time();
  // Near the start a step back is dropped: at 1.5 s the video goes on from 1.5 s, while at 5 s it
  // goes back to 3 s.
  if (avancar) player->set_time(agora + 2.0);
  else if (agora - 2.0 > 0) player->set_time(agora - 2.0);
  player->play();
  start_task(HabilitaMenu(false, 0.1));
}

void PlayerVideo::Volta() {
  player->stop();
  core::Tela(*this).carrega_cena("telaLicao");
}
