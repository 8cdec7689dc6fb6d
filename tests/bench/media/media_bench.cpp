// Start-up latencies of the media players, as the screens meet them: from load() of a local track
// until its sound plays, from prepare() of a video until its first picture is drawn, and the cost
// of drawing one frame. Each figure is the median of a number of runs on the null output (real
// time), printed as "name: value unit". Usage: media_bench SAMPLE_FOLDER (sine.ogg, video.mp4).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/log.h"
#include "platform/media/audio_player.h"
#include "platform/media/sound_clip.h"
#include "platform/media/video_player.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::media::MediaOutput;

constexpr int runs = 20;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Pumps every millisecond, as a frame loop would but finer, so the figure is the core's latency.
bool wait_for(const std::function<void()>& pump, const std::function<bool()>& done) {
  for (int i = 0; i < 5000; ++i) {
    pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void print(const char* name, double value, const char* unit) { std::printf("%s: %.2f %s\n", name, value, unit); }

bool fail(const char* what, const std::string& file, const std::string& error) {
  std::fprintf(stderr, "media bench: cannot %s %s: %s\n", what, file.c_str(), error.c_str());
  return false;
}

template <class Player>
bool wait_ready(Player& player) {
  return wait_for([&] { player.pump(); }, [&] { return player.ready() || player.failed(); }) && player.ready();
}

// load() -> ready() -> play() -> the position moves: what the player screen does for each track.
// mpv reports the position in steps of ~50 ms of sound, so the last figure includes up to one step.
bool audio_load_to_first_frame(const std::string& track) {
  platform::media::AudioPlayer player(MediaOutput::parse("null"));
  std::vector<double> to_ready, to_sound;
  for (int run = 0; run <= runs; ++run) {
    const auto start = Clock::now();
    player.load("file://" + track);
    if (!wait_ready(player)) return fail("load", track, player.error());
    const double ready_ms = ms_since(start);
    player.play();
    if (!wait_for([&] { player.pump(); }, [&] { return player.position() > 0; })) return fail("play", track, "");
    if (run == 0) continue;  // the first run warms the caches
    to_ready.push_back(ready_ms);
    to_sound.push_back(ms_since(start));
  }
  print("audio_load_to_ready_ms", median(to_ready), "ms");
  print("audio_load_to_first_frame_ms", median(to_sound), "ms");
  return true;
}

// A fresh player each time, as on entering the player screen.
bool audio_new_player_to_first_frame(const std::string& track) {
  std::vector<double> times;
  for (int run = 0; run <= runs; ++run) {
    const auto start = Clock::now();
    platform::media::AudioPlayer player(MediaOutput::parse("null"));
    player.load(track);
    if (!wait_ready(player)) return fail("load", track, player.error());
    player.play();
    if (!wait_for([&] { player.pump(); }, [&] { return player.position() > 0; })) return fail("play", track, "");
    if (run > 0) times.push_back(ms_since(start));
  }
  print("audio_new_player_to_first_frame_ms", median(times), "ms");
  return true;
}

// The probe runs on the interface thread when a tween component loads its clips.
bool sound_clip_probe(const std::string& track) {
  std::vector<double> times;
  for (int run = 0; run <= runs; ++run) {
    const auto start = Clock::now();
    const auto clip = platform::media::SoundClip::load(track);
    if (!clip.valid()) return fail("probe", track, clip.error());
    if (run > 0) times.push_back(ms_since(start));
  }
  print("sound_clip_probe_ms", median(times), "ms");
  return true;
}

bool video_prepare_to_first_picture(const std::string& video) {
  platform::media::VideoPlayer player(MediaOutput::parse("null"));
  std::vector<std::uint8_t> frame;
  std::vector<double> times;
  for (int run = 0; run <= runs; ++run) {
    const auto start = Clock::now();
    player.prepare(video);
    const bool drawn = wait_for([&] { player.pump(); },
                                [&] { return player.failed() || (player.prepared() && player.render_frame(320, 240, frame)); });
    if (!drawn || player.failed()) return fail("prepare", video, player.error());
    if (run > 0) times.push_back(ms_since(start));
    player.stop();
  }
  print("video_prepare_to_first_picture_ms", median(times), "ms");
  return true;
}

// Drawing and packing one frame at a constant size while the video plays as fast as it decodes.
bool video_frame_cost(const std::string& video, int width, int height, const char* name) {
  MediaOutput untimed = MediaOutput::parse("null");
  untimed.untimed = true;
  platform::media::VideoPlayer player(untimed);
  std::vector<std::uint8_t> frame;
  player.prepare(video);
  if (!wait_for([&] { player.pump(); }, [&] { return player.prepared() || player.failed(); }) || player.failed())
    return fail("prepare", video, player.error());
  player.render_frame(width, height, frame);  // the first draw at a size sets the scaler up
  player.play();
  std::vector<double> times;
  wait_for(
      [&] {
        player.pump();
        const auto start = Clock::now();
        if (player.render_frame(width, height, frame)) times.push_back(ms_since(start));
      },
      [&] { return player.finished(); });
  if (times.empty()) return fail("draw", video, "no frame drawn");
  print(name, median(times), "ms");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SAMPLE_FOLDER\n", argv[0]);
    return 2;
  }
  platform::log::set_min_level(platform::log::Level::Error);
  const std::string folder = argv[1];
  const bool ok = audio_load_to_first_frame(folder + "/sine.ogg") &&
                  audio_new_player_to_first_frame(folder + "/sine.ogg") &&
                  sound_clip_probe(folder + "/sine.ogg") &&
                  video_prepare_to_first_picture(folder + "/video.mp4") &&
                  video_frame_cost(folder + "/video720.mp4", 320, 240, "video_frame_320x240_ms") &&
                  video_frame_cost(folder + "/video720.mp4", 1280, 720, "video_frame_1280x720_ms");
  return ok ? 0 : 1;
}
