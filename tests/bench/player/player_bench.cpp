// From the tap on a track of the lesson track list to the first audio frame played, for a local
// ogg: the finger lifts on the track button, the player screen loads, opens the file through
// libmpv and starts it; the figure ends at the end of the frame that first sees the sound's position
// past 0. Frames are paced as the player's frame loop paces them (60 per second, the next one at
// once after a screen load or a player core's news) and drawn on the headless renderer, as on a
// device; the sound goes to libmpv's null output in real time. Median of 21 taps after one warm-up
// tap. Side by side, one after each tap: libmpv's own load-to-first-frame of the same file on a
// warm player of the media layer, polled every millisecond, and the ratio of the two medians.
//   track_tap_to_first_audio_frame_median_ms: X ms
//   libmpv_load_to_first_frame_median_ms: X ms
//   tap_to_sound_vs_libmpv_ratio: X
//
// Then the learner's controls, judged in libmpv's PCM output (untimed, so in media time, never
// the clock) on a sweep whose frequency tells the media time of each stretch of output:
// - speed_change_to_pcm_ms: a change from 1.25 to 1.5 on a track held at 2 s, which then plays
//   on; the media time from the track's position at the tap to the first output at the new
//   tempo (below 0: the new tempo starts that much before the tap's position, which is heard
//   again). (The untimed output runs ahead of any tap made while it plays.)
// - ab_seam_error_ms: an A-B loop from 2 s to 4 s; the audio missing or repeated where the output
//   joins B to A, the largest over the seams of four loops or more.

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/estado.h"
#include "screens/library_player/som_pcm.h"
#include "core/chaves.h"
#include "library/telaPlay.h"
#include "platform/media/audio_player.h"
#include "platform/media/media_news.h"
#include "platform/media/output.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/input.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 21;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr double kLimitSeconds = 5;

// One frame, then the rest of its 1/60 s, as the player's frame loop paces: a frame that loaded a
// screen is followed at once by the next, where the new screen's components start, and the rest
// of a frame ends early when a player core has news (a track ready, a sound started). True when
// the condition held at the frame's end: the screen saw it in that frame, before any wait.
bool paced_frame(test_support::TestWorld& w, const std::function<bool()>& condition = nullptr) {
  const auto next = Clock::now() + kFrame;
  const auto loads = w.engine().scenes().loads_done();
  w.frame();
  if (condition && condition()) return true;
  const std::chrono::duration<double> left = next - Clock::now();
  if (w.engine().scenes().loads_done() == loads && left.count() > 0)
    platform::media::wait_for_media_news(left.count());
  return false;
}

enum class Pace { Device, Fast };

// Fast: frames as quickly as they come, for the untimed output, which moves by seconds of track
// within one paced frame.
bool frames_until(test_support::TestWorld& w, const std::function<bool()>& condition, Pace pace = Pace::Device) {
  auto end = Clock::now() + std::chrono::duration<double>(kLimitSeconds);
  while (!condition()) {
    if (Clock::now() > end) return false;
    if (pace == Pace::Fast) w.frame();
    else if (paced_frame(w, condition)) return true;
  }
  return true;
}

bool first_audio_frame(test_support::TestWorld& w) {
  telaPlay* player = w.engine().find_component<telaPlay>();
  return player && player->som && player->som->position() > 0;
}

// Milliseconds from the finger's lift on the track to the first audio frame; < 0 on failure.
double one_tap(test_support::TestWorld& w, const std::string& track) {
  w.load("telaAudios");
  platform::Object* button = nullptr;
  if (!frames_until(w, [&] {
        button = w.find(track);
        platform::Object* loading = w.find("Loading");
        return button && loading && !loading->active_in_hierarchy();
      }))
    return -1;
  platform::Vec2 centre = button->screen_rect().center();
  w.settle_taps();
  w.input().pointer_down(centre);
  paced_frame(w);
  auto lift = Clock::now();
  w.input().pointer_up(centre);
  if (!frames_until(w, [&] { return first_audio_frame(w); })) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - lift).count();
}

// Milliseconds from load() to the first audio frame on a player that stays open; < 0 on failure.
double own_load_to_first_frame(platform::media::AudioPlayer& player, const std::string& file) {
  const auto start = Clock::now();
  player.load("file://" + file);
  const auto end = start + std::chrono::duration<double>(kLimitSeconds);
  bool playing = false;
  while (Clock::now() < end) {
    player.pump();
    if (player.failed()) return -1;
    if (player.ready() && !playing) {
      player.play();
      playing = true;
    }
    if (playing && player.position() > 0) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      player.stop();  // silent while the next tap is measured
      return ms;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return -1;
}

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

telaPlay* player_of(test_support::TestWorld& w) { return w.engine().find_component<telaPlay>(); }

// The file of the player's current load, complete once the player has moved on to a later load.
std::optional<som_pcm::Pcm> finished_pcm(test_support::TestWorld& w, const std::string& file) {
  if (!frames_until(w, [&] { return player_of(w)->som->output_file() != file && player_of(w)->som->ready(); }, Pace::Fast))
    return std::nullopt;
  return som_pcm::le_wav(file);
}

bool open_sweep(test_support::TestWorld& w) {
  w.prefs().set_string("nomeSons", "varredura.ogg#");
  w.prefs().set_integer("audioClicado", 0);
  w.prefs().set_string("caminhoSom", w.prefs().string("caminhoAudio") + "/Lição 1");
  w.load("player");
  return frames_until(w, [&] { return player_of(w) && player_of(w)->som && player_of(w)->som->ready(); }, Pace::Fast);
}

void drag(platform::Slider& bar, float seconds) {
  bar.on_press().raise();
  bar.set_value(seconds);
  bar.on_release().raise();
}

// Milliseconds of media time; NaN on failure.
double speed_change(test_support::TestWorld& w) {
  w.prefs().set_real(chaves::velocidadeAudio, 1.25f);
  if (!open_sweep(w)) return NAN;
  telaPlay& p = *player_of(w);
  // The untimed output runs ahead of any tap: the track is held near 2 s and the tap comes at
  // the position the core stands at, then it plays on.
  p.playPause();
  if (!frames_until(w, [&] { return p.som->pause_taken(); }, Pace::Fast)) return NAN;
  const std::string file = p.som->output_file();
  drag(*w.find("SliderTempo")->get<platform::Slider>(), 2);
  if (!frames_until(w, [&] { return std::abs(p.som->position() - 2) < 0.3; }, Pace::Fast)) return NAN;
  const double at_tap = p.som->position();
  p.trocaVelocidade();
  p.playPause();
  auto pcm = finished_pcm(w, file);
  if (!pcm) return NAN;
  const double first = som_pcm::inicio_do_ultimo_trecho(som_pcm::janelas(*pcm, som_pcm::Varredura{}), 1.5);
  return (first - at_tap) * 1000;
}


double ab_seam(test_support::TestWorld& w) {
  w.prefs().set_real(chaves::velocidadeAudio, 1.f);
  if (!open_sweep(w)) return NAN;
  telaPlay& p = *player_of(w);
  // Held at once: the untimed output runs seconds of track per millisecond, so the load it is held
  // on (its file) is whichever the hold meets.
  p.playPause();
  if (!frames_until(w, [&] { return p.som->pause_taken(); }, Pace::Fast)) return NAN;
  const std::string file = p.som->output_file();
  auto& bar = *w.find("SliderTempo")->get<platform::Slider>();
  drag(bar, 2);
  p.marcaAB();
  drag(bar, 4);
  p.marcaAB();
  if (!p.som->looping()) return NAN;
  const double a = p.som->loop_start(), b = p.som->loop_end();
  p.playPause();
  const auto four_loops = static_cast<std::uintmax_t>(4 * (b - a) * 44100 * 2);
  if (!frames_until(w, [&] {
        std::error_code error;
        return fs::file_size(file, error) > four_loops && !error;
      }, Pace::Fast))
    return NAN;
  p.next();
  auto pcm = finished_pcm(w, file);
  if (!pcm) return NAN;
  auto seams = som_pcm::costuras_de_volta(som_pcm::trechos(som_pcm::janelas(*pcm, som_pcm::Varredura{}), 1), a, b);
  if (seams.size() < 3) return NAN;
  double worst = 0;
  for (const som_pcm::Costura& c : seams) worst = std::max(worst, std::abs(c.erro) * 1000);
  return worst;
}

}  // namespace

int main() {
  reset_static_state();
  platform::media::set_default_output(platform::media::MediaOutput::parse("null"));
  test_support::TestWorld::Config config;
  config.renderer = true;
  test_support::TestWorld w(config);
  const std::string root = w.root() + "/conteudo/";
  const std::string lesson = root + "modulo1/Lição 1";
  fs::create_directories(lesson);
  const std::string track = "Faixa 01.ogg";
  const std::string make = "ffmpeg -nostdin -y -loglevel error -f lavfi -i sine=frequency=440:duration=30 -c:a libvorbis '" +
                           lesson + "/" + track + "' 2>/dev/null";
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "player bench: ffmpeg could not make the track\n");
    return 1;
  }
  auto& prefs = w.prefs();
  prefs.set_string("CaminhoEscolhido", root);
  prefs.set_integer("livroClicado", 1);
  prefs.set_string("nomeLivro", "Inglês 1");
  prefs.set_string("licaoClicada", "Lição 1");
  prefs.set_string("caminhoAudio", root + "modulo1");
  prefs.set_string("prova", "licao");

  if (one_tap(w, track) < 0) {
    std::fprintf(stderr, "player bench: the track never played\n");
    return 1;
  }
  platform::media::AudioPlayer own(platform::media::MediaOutput::parse("null"));
  if (own_load_to_first_frame(own, lesson + "/" + track) < 0) {
    std::fprintf(stderr, "player bench: libmpv never played the track\n");
    return 1;
  }
  std::vector<double> times, own_times;
  for (int i = 0; i < kRuns; ++i) {
    double ms = one_tap(w, track);
    double own_ms = own_load_to_first_frame(own, lesson + "/" + track);
    if (ms < 0 || own_ms < 0) {
      std::fprintf(stderr, "player bench: run %d never played\n", i);
      return 1;
    }
    times.push_back(ms);
    own_times.push_back(own_ms);
  }
  const double tap_ms = median_of(times), own_ms = median_of(own_times);
  std::printf("track_tap_to_first_audio_frame_median_ms: %.1f ms\n", tap_ms);
  std::printf("libmpv_load_to_first_frame_median_ms: %.1f ms\n", own_ms);
  std::printf("tap_to_sound_vs_libmpv_ratio: %.2f\n", tap_ms / own_ms);

  const som_pcm::Varredura sweep;
  const std::string make_sweep = "ffmpeg -nostdin -y -loglevel error -f lavfi -i '" + sweep.lavfi() +
                                 "' -c:a libvorbis -q:a 6 '" + lesson + "/varredura.ogg' 2>/dev/null";
  if (std::system(make_sweep.c_str()) != 0) {
    std::fprintf(stderr, "player bench: ffmpeg could not make the sweep\n");
    return 1;
  }
  // Each measure's player writes files of its own names: a player being taken down may still
  // be closing its last file.
  auto pcm_output = [&](const std::string& name) {
    platform::media::MediaOutput pcm = platform::media::MediaOutput::parse("pcm:" + w.root() + "/" + name);
    pcm.untimed = true;
    platform::media::set_default_output(pcm);
  };
  pcm_output("seam.wav");
  const double seam_ms = ab_seam(w);
  pcm_output("speed.wav");
  const double speed_ms = speed_change(w);
  if (std::isnan(speed_ms) || std::isnan(seam_ms)) {
    std::fprintf(stderr, "player bench: the PCM output could not be judged\n");
    return 1;
  }
  std::printf("speed_change_to_pcm_ms: %.1f ms\n", speed_ms);
  std::printf("ab_seam_error_ms: %.1f ms\n", seam_ms);
  return 0;
}
