// From the tap on a track of the lesson track list to the first audio frame played, for a local
// ogg: the finger lifts on the track button, the player screen loads, opens the file through
// libmpv and starts it; the figure ends when the sound's position first moves past 0. Frames are
// paced at 60 per second and drawn on the headless renderer, as on a device; the sound goes to
// libmpv's null output in real time. Median of 21 taps after one warm-up tap.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/estado.h"
#include "library/telaPlay.h"
#include "platform/media/audio_player.h"
#include "platform/media/output.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 21;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr double kLimitSeconds = 5;

// One frame, then the rest of its 1/60 s.
void paced_frame(test_support::TestWorld& w) {
  auto next = Clock::now() + kFrame;
  w.frame();
  std::this_thread::sleep_until(next);
}

bool frames_until(test_support::TestWorld& w, const std::function<bool()>& condition) {
  auto end = Clock::now() + std::chrono::duration<double>(kLimitSeconds);
  while (!condition()) {
    if (Clock::now() > end) return false;
    paced_frame(w);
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
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    double ms = one_tap(w, track);
    if (ms < 0) {
      std::fprintf(stderr, "player bench: run %d never played\n", i);
      return 1;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("track_tap_to_first_audio_frame_median_ms: %.1f ms\n", times[times.size() / 2]);
  return 0;
}
