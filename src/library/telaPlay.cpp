/*
 * Plays a list of tracks one at a time and keeps the screen in step with the sound. inicia chooses
 * the track, LoadFile waits until it opens, and TocaJa sets up the bar and starts it; from then on
 * update copies the position to the bar and moves on at the end. musica, empty until a load
 * succeeds and again after a final failure, tells the other methods whether there is a track to
 * act on. The seek bar is also an input: mudaTempo seeks to whatever it shows, so its value must
 * be set first.
 */
#include "library/telaPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ControleMensagem.h"
#include "core/kit.h"
#include "library/faixas.h"
#include "library/posicoes.h"
#include "library/tempo_faixa.h"
#include "platform/host/log.h"
#include "platform/media/audio_player.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"

using core::esconde;
using core::mostra;

namespace {

// Shows picture [i] of a button's pair on the button's image.
// "0,5x", "1x", "1,25x": the decimal comma of Portuguese.
std::string rotulo_velocidade(float v) {
  // With %g a float has at most six significant digits, so even one with sign and exponent fits in
  // 16 characters. 1.25 becomes "1.25" and then "1,25x".
  char texto[16];
  std::snprintf(texto, sizeof texto, "%g", static_cast<double>(v));
  std::string r = texto;
  for (char& c : r)
    if (c == '.') c = ',';
  return r + "x";
}

// A missing button, a button without an image or an index past the list changes nothing. For the
// play button, picture 0 is used while playing and 1 while paused or stopped.
void troca_imagem(platform::Object* botao, const std::vector<std::string>& imagens, std::size_t i) {
  auto* imagem = botao ? botao->get<platform::Image>() : nullptr;
  if (imagem && i < imagens.size()) imagem->set_sprite(imagens[i]);
}

}  // namespace

telaPlay::telaPlay() = default;
telaPlay::~telaPlay() = default;

core::Tela telaPlay::kit() const { return core::Tela(*this); }

void telaPlay::describe(platform::Fields& f) {
  f.required_component("SliderTempo", SliderTempo);
  f.required_component("SliderSom", SliderSom);
  f.required_component("tempoAtual", tempoAtual);
  f.required_component("tempoTotal", tempoTotal);
  f.required_component("textoAudio", textoAudio);
  f.required_component("nomeLicao", nomeLicao);
  f.required_component("exibe", exibe);
  f.required("btPlay", btPlay);
  f.required("btVolume", btVolume);
  f.required("btRepetir", btRepetir);
  f.texts("playImg", playImg);
  f.texts("volImg", volImg);
  f.texts("repetImg", repetImg);
  f.required("pnPlay", pnPlay);
  f.required("pnVol", pnVol);
  f.required("animac", animac);
  f.required("parado", parado);
  f.required_component("imgLivro", imgLivro);
  f.required("loading", loading);
  f.required("btVelocidade", btVelocidade);
  f.required("btAB", btAB);
  f.required("marcaA", marcaA);
  f.required("marcaB", marcaB);
  f.required("doInicio", doInicio);
}

void telaPlay::handlers(platform::Handlers& h) {
  h.add("trocaTempo", [this] { trocaTempo(); });
  h.add_text("mexeuBolinha", [this](const std::string& oque) { mexeuBolinha(oque); });
  h.add("trocaVol", [this] { trocaVol(); });
  h.add("playPause", [this] { playPause(); });
  h.add("Mvolume", [this] { Mvolume(); });
  h.add("Frepetir", [this] { Frepetir(); });
  h.add("baixar", [this] { baixar(); });
  h.add("aumentar", [this] { aumentar(); });
  h.add("next", [this] { next(); });
  h.add("reverse", [this] { reverse(); });
  h.add("voltar", [this] { voltar(); });
  h.add("chamaMudaTempo", [this] { chamaMudaTempo(); });
  h.add("trocaVelocidade", [this] { trocaVelocidade(); });
  h.add("marcaAB", [this] { marcaAB(); });
  h.add("voltaAoInicio", [this] { voltaAoInicio(); });
}

bool telaPlay::e_prova() const { return kit().le(chaves::prova) == "prova"; }

double telaPlay::tempo_do_audio() const { return som ? som->position() : 0; }

void telaPlay::start() {
  // A stored volume of 0 becomes 0.5 here, before inicia copies the preference to the slider.
  if (kit().le(chaves::Volume) == 0) kit().grava(chaves::Volume, 0.5f);
  le_preferencias();
  escala_imagem_do_livro();
  esconde(loading);
  if (!som) som = std::make_unique<platform::media::AudioPlayer>();
  aplica_velocidade(kit().le(chaves::velocidadeAudio));
  // Must be set before inicia: the load it starts ends in retoma_se_guardada, which uses the flag
  // up.
  retomar_ = true;
  inicia();
}

void telaPlay::le_preferencias() {
  contSom = kit().le(chaves::audioClicado);
  std::string nomes = kit().le(chaves::nomeSons);
  caminho = kit().le(chaves::caminhoSom);
  nomeLivroAtual = kit().le(chaves::nomeLivro);
  licao = kit().le(chaves::licaoClicada);
  numLivro = kit().le(chaves::livroClicado);
  if (e_prova()) caminho = kit().le(chaves::caminhoAudio) + "p/" + licao;
  nomeLicao->set_text(licao + " - " + nomeLivroAtual);
  arraySons = library::separa_sons(nomes);
  const std::string raiz = kit().le(chaves::CaminhoEscolhido);
  // This folder is only checked for playable files; the file opened is built from caminho. For
  // book 7 and lesson "L1" it ends in "modulo7/L1/", or in "modulo7p/L1/" for an exam.
  path = raiz + "modulo" + std::to_string(numLivro) + (e_prova() ? "p/" : "/") + licao + "/";
  imgLivro->set_sprite(library::imagem_do_livro(numLivro));
}

// Screens 1024 and 800 pixels wide need a wider book picture.
void telaPlay::escala_imagem_do_livro() {
  const std::string tela = kit().le(chaves::screen);
  float largura = tela == "1024" ? 1.25f : tela == "800" ? 1.6f : 0;
  // Other widths keep the scale of the layout; 0 stands for "no change".
  if (largura == 0) return;
  platform::Vec3 escala = imgLivro->object().local_scale();
  imgLivro->object().set_local_scale({largura, escala.y, escala.z});
}

void telaPlay::mostra_carregando() {
  loading->set_local_scale({1, 1, 2});
  mostra(loading);
}

void telaPlay::on_destroy() {
  // The place is read from the player, so it must be saved before the stop.
  lembra_posicao();
  if (som) som->stop();
}

void telaPlay::inicia() {
  parado_ = false;
  // Comes first because somAt and the player still belong to the track being left, even when next
  // has already moved contSom. After the stop or the new somAt, the place would be lost or saved
  // under the wrong track.
  lembra_posicao();
  limpa_ab();
  esconde(doInicio);
  if (som) som->stop();
  mostra_carregando();
  taTocando = false;
  SliderSom->set_value(kit().le(chaves::Volume));
  if (arraySons.empty()) {
    platform::log::error("PLAYER ::: lista de sons vazia");
    return;
  }
  // An index outside the list falls back to the first track: 9 in a list of five gives 0.
  if (contSom < 0 || contSom >= static_cast<std::int32_t>(arraySons.size())) contSom = 0;
  nome = arraySons[contSom];
  // This path is both the file to open and the key under which the track's place is saved, so a
  // change to its form would orphan places already stored.
  somAt = caminho + "/" + nome;
  textoAudio->set_text(nome);
  nomeLicao->set_text(licao + " - " + nomeLivroAtual);
  GetFilesInDirectory();
}

// A folder without a playable file, or a missing one, leaves the overlay up; the back button
// stays usable above it.
void telaPlay::GetFilesInDirectory() {
  std::optional<bool> tocavel = library::tem_arquivo_tocavel(path);
  if (!tocavel) {
    platform::log::error("PLAYER ::: pasta inexistente " + path);
    return;
  }
  if (!*tocavel) {
    platform::log::warn("PLAYER ::: nenhum arquivo tocavel em " + path);
    return;
  }
  start_task(LoadFile(somAt));
}

bool telaPlay::ValidType(const std::string& extension) { return library::tipo_valido(extension); }

platform::Task<> telaPlay::LoadFile(std::string arquivo) {
  // Each load takes a number, and only the holder of the latest may go on. If load 6 starts while
  // load 5 waits, 5 wakes, sees that carga_ is 6 and returns without touching the screen.
  const std::uint64_t esta = ++carga_;
  platform::media::AudioPlayer* player = som.get();
  player->load("file://" + arquivo);
  telaPlay* self = this;
  // A newer load also ends the wait; otherwise an overtaken task would stay suspended until the
  // player reported on a file that is no longer its own.
  auto pronto = [self, player, esta] { return self->carga_ != esta || player->ready() || player->failed(); };
  platform::WaitAwaiter espera = platform::until(pronto);
  if (!pronto()) co_await espera;
  if (carga_ != esta) co_return;
  if (player->failed()) {
    falhou(player->error());
    co_return;
  }
  std::size_t barra = arquivo.find_last_of('\\');
  musica = Clip{barra == std::string::npos ? arquivo : arquivo.substr(barra + 1), player->length()};
  TocaJa();
}

void telaPlay::falhou(const std::string& erro) {
  platform::log::error("PLAYER ::: falha ao abrir o audio " + std::to_string(contSom) + ": " + erro);
  // A later track that fails falls back to the first, which gets a full new load through inicia.
  // Should that fail too, contSom is already 0 and the code below stops the chain.
  if (contSom != 0) {
    contSom = 0;
    inicia();
    return;
  }
  // A later try with the play button then starts at 0 instead of at a remembered place.
  retomar_ = false;
  // The first track itself failed: trying again would never end.
  if (som) som->stop();
  mostra_parado();
  ControleMensagem::InstanciaMsg(kFalhaAudio);
}

// Nothing plays: the play button offers to start, no bars move, no time of an earlier track
// stays, and the seek bar is back as laid out. Play tries the track once more.
void telaPlay::mostra_parado() {
  // playPause checks this flag first and loads again instead of resuming; inicia clears it.
  parado_ = true;
  // Without a clip, update returns before it moves the bar or tests for the end of the track.
  musica.reset();
  pausado = false;
  tempoSom = 0;
  troca_imagem(btPlay, playImg, 1);
  esconde(animac);
  esconde(parado);
  esconde(loading);
  exibe->set_text("");
  tempoAtual->set_text("00:00");
  tempoTotal->set_text("00:00");
  SliderTempo->set_range(0, 1);
  SliderTempo->set_value_without_notify(0);
}

void telaPlay::TocaJa() {
  exibe->set_text(somAt);
  // The length is rounded to whole seconds for both the label and the bar: 125.6 gives "02:06" and
  // a range of 0 to 126.
  tempoSom = static_cast<float>(library::segundos_inteiros(musica->comprimento));
  esconde(parado);
  transHr(tempoSom, 2);
  // The order matters: the range must be that of the new track before a saved place is put on the
  // bar, and mudaTempo, called last, seeks to the value the bar then has.
  SliderTempo->set_range(0, tempoSom);
  SliderTempo->set_value(0);
  som->set_volume(SliderSom->value());
  retoma_se_guardada();
  som->play();
  mudaTempo();
}

// Only the track opened from its list goes on where it was left; the next ones, repeat and
// previous start at 0.
void telaPlay::retoma_se_guardada() {
  if (!retomar_) return;
  // Used up before the checks, so a track without a usable place still spends the only chance and
  // the following tracks start at 0.
  retomar_ = false;
  std::optional<double> onde = library::posicao_guardada(kit().le(chaves::posicoesAudios), somAt);
  // Short tracks, and places within the last kFimDaFaixa seconds, start from the beginning;
  // resuming there would run into the end almost at once.
  if (!onde || musica->comprimento <= library::kMinimoParaLembrar ||
      *onde >= musica->comprimento - library::kFimDaFaixa)
    return;
  SliderTempo->set_value(static_cast<float>(*onde));
  start_task(mostra_do_inicio());
}

platform::Task<> telaPlay::mostra_do_inicio() {
  mostra(doInicio);
  // The offer lasts five seconds. A track change may hide it sooner through inicia, and hiding it
  // again here does no harm.
  co_await platform::seconds(kSegundosDoInicio);
  esconde(doInicio);
}

void telaPlay::voltaAoInicio() {
  esconde(doInicio);
  if (!musica) return;
  SliderTempo->set_value(0);
  som->seek(0);
}

void telaPlay::lembra_posicao() {
  // The ready test matters during a load: musica still describes the previous track while somAt
  // already names the new one, so saving then would mix the two.
  if (!musica || !som || !som->ready()) return;
  const std::string antes = kit().le(chaves::posicoesAudios);
  const std::string depois = library::guarda_posicao(antes, somAt, som->position(), som->length());
  if (depois != antes) kit().grava(chaves::posicoesAudios, depois);
}

// A speed that is not one of the control's (0 before the first choice) plays at 1.
void telaPlay::aplica_velocidade(float v) {
  // Exact comparison works here because each listed speed is a binary fraction that a float holds
  // exactly. The fallback to 1 is not written back; only trocaVelocidade stores a speed.
  velocidade_ = std::find(kVelocidades.begin(), kVelocidades.end(), v) != kVelocidades.end() ? v : 1.f;
  if (som) som->set_speed(velocidade_);
  core::define_rotulo(btVelocidade, rotulo_velocidade(velocidade_));
}

void telaPlay::trocaVelocidade() {
  auto at = std::find(kVelocidades.begin(), kVelocidades.end(), velocidade_);
  // Steps through the list and wraps: 1 goes to 1.25, and 2 goes back to 0.5.
  float proxima = at == kVelocidades.end() || at + 1 == kVelocidades.end() ? kVelocidades.front() : *(at + 1);
  aplica_velocidade(proxima);
  kit().grava(chaves::velocidadeAudio, velocidade_);
}

void telaPlay::marcaAB() {
  if (!musica || !som->ready()) return;
  // A running loop is cleared, and so is an A with B tapped less than 0.1 seconds away, which
  // would leave almost nothing to repeat. With A at 12.00, a tap at 12.05 clears it and a tap at
  // 15 sets B.
  if (som->looping() || (ponto_a_ && std::abs(som->position() - *ponto_a_) < 0.1)) {
    limpa_ab();
    return;
  }
  if (!ponto_a_) {
    ponto_a_ = som->position();
    poe_marca(marcaA, *ponto_a_);
    core::define_rotulo(btAB, kABMarcaB);
    return;
  }
  const double b = som->position();
  som->set_loop(*ponto_a_, b);
  SliderTempo->set_value(static_cast<float>(som->position()));  // the loop may have gone to A
  poe_marca(marcaB, b);
  core::define_rotulo(btAB, kABLimpa);
}

void telaPlay::limpa_ab() {
  // inicia calls this for each track, so points and marks measured on one track don't carry over
  // to the next.
  ponto_a_.reset();
  if (som) som->clear_loop();
  esconde(marcaA);
  esconde(marcaB);
  core::define_rotulo(btAB, kABLivre);
}

// The mark sits over the seek bar where the bar's handle stands at that time.
void telaPlay::poe_marca(platform::Object* marca, double segundos) {
  const float largura = SliderTempo->object().size().x;
  const double comprimento = som ? som->length() : 0;
  // An unknown length puts the mark at 0, and the clamp keeps it on the bar. On a bar 400 wide, 50
  // seconds of 200 gives 0.25 and an offset of 100.
  const float fracao = comprimento > 0 ? static_cast<float>(std::clamp(segundos / comprimento, 0.0, 1.0)) : 0.f;
  marca->set_anchored_position({fracao * largura, 0});
  mostra(marca);
}

void telaPlay::mudaTempo() {
  if (som) som->seek(SliderTempo->value());
  // Stays true until update sees the position reach one second; until then repeat does not start
  // the track again.
  taTocando = true;
  esconde(loading);
}

void telaPlay::update() {
  if (som) som->pump();
  if (!musica) return;
  const double tempo = tempo_do_audio();
  if (tempo < 1) tempoAtual->set_text("00:00");
  else taTocando = false;
  if (arrastandoBolinha) {
    // Seeks only when the handle has moved, so holding it still for thirty frames costs one seek.
    if (SliderTempo->value() != ultima_busca_) {
      ultima_busca_ = SliderTempo->value();
      som->seek(ultima_busca_);
    }
    // While the handle is held, the playing position must not pull it back, and the end of the
    // track is not acted on.
    return;
  }
  if (pausado) return;
  SliderTempo->set_value(static_cast<float>(tempo));
  // musica keeps the old clip while a new track loads; the ready test keeps that gap from counting
  // as an end and skipping a track.
  if (!som->ready() || (!som->finished() && tempo < som->length())) return;
  if (!repetir) next();
  else if (!taTocando) inicia();
}

void telaPlay::mexeuBolinha(const std::string& oque) {
  if (oque == "apertou") {
    arrastandoBolinha = true;
    // The bar starts at 0, so -1 matches no position and the first frame of a drag makes a seek.
    ultima_busca_ = -1;
  } else if (oque == "soltou") {
    // Catches a movement made after the last frame's seek, before update takes the bar over again.
    if (som) som->seek(SliderTempo->value());
    arrastandoBolinha = false;
  }
}

void telaPlay::trocaTempo() {
  // Whole seconds are cut, not rounded, so 59.9 still shows "00:59".
  transHr(std::floor(SliderTempo->value()), 1);
}

void telaPlay::trocaVol() {
  if (som) som->set_volume(SliderSom->value());
  kit().grava(chaves::Volume, SliderSom->value());
}

void telaPlay::playPause() {
  if (parado_) {
    volta_a_tocar();
    inicia();
    return;
  }
  if (pausado) {
    pausado = false;
    troca_imagem(btPlay, playImg, 0);
    mostra(animac);
    esconde(parado);
    if (som) som->resume();
    // Seeks to the bar's value, so a handle moved during the pause decides where the sound goes
    // on.
    mudaTempo();
    return;
  }
  pausado = true;
  troca_imagem(btPlay, playImg, 1);
  if (som) som->pause();
  esconde(animac);
  mostra(parado);
}

void telaPlay::Mvolume() {
  mexendoVolume = !mexendoVolume;
  troca_imagem(btVolume, volImg, mexendoVolume ? 1 : 0);
  // The two panels share the place: one is active exactly when the other is not.
  pnVol->set_active(mexendoVolume);
  pnPlay->set_active(!mexendoVolume);
}

void telaPlay::Frepetir() {
  // An A-B loop would keep the track from reaching its end, which is where repeat acts.
  limpa_ab();
  repetir = !repetir;
  troca_imagem(btRepetir, repetImg, repetir ? 1 : 0);
}

// The slider keeps the value within 0 .. 1 (0.05 minus 0.1 gives 0).
void telaPlay::muda_volume(float valor) {
  SliderSom->set_value(valor);
  // Reads the value back from the slider, so the limited one is stored: 0.95 plus 0.1 is kept as
  // 1.
  kit().grava(chaves::Volume, SliderSom->value());
}

void telaPlay::baixar() {
  muda_volume(SliderSom->value() - 0.1f);
}

void telaPlay::aumentar() {
  muda_volume(SliderSom->value() + 0.1f);
}

void telaPlay::volta_a_tocar() {
  // A pause left set would make update return early, and the bar would stand still on the new
  // track.
  pausado = false;
  taTocando = false;
  troca_imagem(btPlay, playImg, 0);
  mostra(animac);
  esconde(parado);
}

void telaPlay::next() {
  volta_a_tocar();
  // Wraps after the last track: in a list of five, index 4 goes to 0, and a list of one starts
  // again.
  contSom = contSom + 1 < static_cast<std::int32_t>(arraySons.size()) ? contSom + 1 : 0;
  inicia();
}

// Within the first second it goes to the previous track; later it restarts the current one.
void telaPlay::reverse() {
  const double tempo = tempo_do_audio();
  volta_a_tocar();
  if (tempo < 1 && contSom > 0) contSom = contSom - 1;
  inicia();
}

void telaPlay::voltar() {
  lembra_posicao();
  mostra_carregando();
  kit().carrega_cena(e_prova() ? "telaAudiosProva" : "telaAudios");
}

std::string telaPlay::duas_casas(const std::string& numero) { return library::duas_casas(numero); }

std::string telaPlay::transHr(double s, int qual) {
  // The fraction is dropped by the cast; qual 2 writes the total time, and other values write the
  // elapsed time.
  std::string texto = library::formata_tempo(static_cast<long long>(s));
  (qual == 2 ? tempoTotal : tempoAtual)->set_text(texto);
  return texto;
}
