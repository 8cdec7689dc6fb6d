// The catalogue player "CenaVideo" on a 1280 x 720, 30 frames per second H.264 clip of 10 s
// (usage: video_bench CLIP), with frames paced at 60 per second and drawn full size by the
// headless software renderer, the sound on libmpv's null output in real time:
//   video_prepare_to_hud_median_ms  from the end of the preparing task's 0.2 s wait (the file
//                                   handed to the video component) to the HUD shown; 21 loads
//   video_720p_frame_median_ms      one frame of the engine (update and draw) in which a new
//                                   picture is converted, scaled and uploaded
//   video_dropped_percent           libmpv's dropped pictures plus decoded pictures never
//                                   uploaded, over the clip's 300
//   video_cpu_vs_mpv_ratio          CPU time of this whole player over that of the mpv command
//                                   (--vo=null --ao=null) decoding the same file side by side

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/ControleInfos.h"
#include "core/estado.h"
#include "platform/media/output.h"
#include "platform/media/video_surface.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "video/Player_Video.h"
#include "world/test_world.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLoads = 21;
constexpr double kClipFrames = 300;
constexpr auto kFrame = std::chrono::microseconds(16667);

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

double cpu_seconds(const rusage& u) {
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double own_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return cpu_seconds(u);
}

// One frame, then the rest of its 1/60 s.
void paced_frame(test_support::TestWorld& w) {
  const auto next = Clock::now() + kFrame;
  w.frame();
  std::this_thread::sleep_until(next);
}

Player_Video* player(test_support::TestWorld& w) { return w.engine().find_component<Player_Video>(); }

bool hud_shown(Player_Video* p) { return p && p->CanvasHUD && p->CanvasHUD->active_in_hierarchy(); }

// Opens the player on the clip; returns the milliseconds from the file handed over to the HUD.
double open_player(test_support::TestWorld& w) {
  w.load("CenaVideo");
  Clock::time_point handed{};
  for (int i = 0; i < 60 * 10; ++i) {
    paced_frame(w);
    Player_Video* p = player(w);
    if (handed == Clock::time_point{} && p && p->GoVideo && p->GoVideo->opened()) handed = Clock::now();
    if (hud_shown(p)) return handed == Clock::time_point{} ? -1 : ms_between(handed, Clock::now());
  }
  return -1;
}

pid_t start_mpv(const std::string& clip) {
  std::vector<std::string> args{"mpv", "--no-config", "--really-quiet", "--vo=null", "--ao=null", clip};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "mpv", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: video_bench CLIP\n");
    return 2;
  }
  const std::string clip = argv[1];
  reset_static_state();
  platform::media::set_default_output(platform::media::MediaOutput::parse("null"));
  test_support::TestWorld::Config config;
  config.renderer = true;
  test_support::TestWorld w(config);
  ControleInfos::StrIDLIvro = "1";
  ControleInfos::StrVideo = "clipe.mp4";
  ControleInfos::StrPastaLegenda = "Módulo";
  ControleInfos::TituloLivroVideo = "Bancada";
  ControleInfos::StrSaveDown.ListaDownload = {{"1", "clipe.mp4", "Módulo", clip}};
  ControleInfos::SaveDataDown();

  std::vector<double> to_hud;
  for (int i = 0; i <= kLoads; ++i) {
    const double ms = open_player(w);
    if (ms < 0) {
      std::fprintf(stderr, "video bench: the player never showed its HUD for %s\n", clip.c_str());
      return 1;
    }
    if (i > 0) to_hud.push_back(ms);  // the first load warms the caches
  }

  Player_Video* p = player(w);
  platform::media::VideoSurface& video = *p->GoVideo;
  const pid_t mpv = start_mpv(clip);
  const double cpu_before = own_cpu_seconds();
  p->PlayVideo();
  std::vector<double> frame_ms;
  std::int64_t shown = video.pictures_shown();
  for (int i = 0; i < 60 * 15 && (video.playing() || video.time() < 0.1); ++i) {
    const auto next = Clock::now() + kFrame;
    const auto start = Clock::now();
    w.frame();
    const auto end = Clock::now();
    if (video.pictures_shown() != shown) frame_ms.push_back(ms_between(start, end));
    shown = video.pictures_shown();
    std::this_thread::sleep_until(next);
  }
  const double player_cpu = own_cpu_seconds() - cpu_before;
  const double dropped = static_cast<double>(video.pictures_dropped());

  double mpv_cpu = -1;
  if (mpv > 0) {
    int status = 0;
    rusage u{};
    if (wait4(mpv, &status, 0, &u) == mpv && WIFEXITED(status) && WEXITSTATUS(status) == 0) mpv_cpu = cpu_seconds(u);
  }
  std::printf("video_prepare_to_hud_median_ms: %.1f ms\n", median(to_hud));
  std::printf("video_720p_frame_median_ms: %.2f ms\n", median(frame_ms));
  std::printf("video_dropped_percent: %.2f %%\n", 100.0 * dropped / kClipFrames);
  if (mpv_cpu > 0) std::printf("video_cpu_vs_mpv_ratio: %.2f x\n", player_cpu / mpv_cpu);
  else std::fprintf(stderr, "video bench: the mpv command did not run (Debian's mpv package)\n");
  std::fprintf(stderr, "video bench: %zu pictures uploaded, player CPU %.2f s, mpv CPU %.2f s\n", frame_ms.size(),
               player_cpu, mpv_cpu);
  return 0;
}
