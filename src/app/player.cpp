#include "app/player.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "app/runtime.h"
#include "app/script_driver.h"
#include "app/startup_trace.h"
#include "platform/host/files.h"
#include "platform/host/screen.h"
#include "platform/host/log.h"
#include "platform/media/audio_player.h"
#include "platform/media/media_news.h"
#include "platform/media/mpv_library.h"
#include "platform/media/output.h"
#include "platform/net/curl_library.h"
#include "platform/net/http.h"
#include "platform/scene/design_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/jobs.h"
#include "platform/store/credentials.h"
#include "platform/store/keystore.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/renderer.h"
#include "platform/widgets/widgets.h"

namespace app {
namespace {

const char* const kDadosRecuperados =
    "Os dados do aplicativo estavam danificados; o que pôde ser lido foi recuperado.";

double wall_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

platform::media::MediaOutput media_output(const platform::AudioOutput& a) {
  platform::media::MediaOutput m;
  m.kind = a.kind == platform::AudioOutput::Kind::Pcm    ? platform::media::MediaOutput::Kind::Pcm
           : a.kind == platform::AudioOutput::Kind::Null ? platform::media::MediaOutput::Kind::Null
                                                         : platform::media::MediaOutput::Kind::Device;
  m.pcm_file = a.pcm_file;
  return m;
}

}  // namespace

Player::Player(Options options, PlayerSettings settings)
    : options_(std::move(options)), settings_(std::move(settings)) {}

// Every thread of the player ends here, before main returns: the leak check at exit, and
// libmpv's and the keystore's own threads, must not meet one still running, ending or starting.
Player::~Player() {
  driver_.reset();
  runtime_.input.reset();
  runtime_.engine.reset();
  runtime_.renderer.reset();
  runtime_.http.reset();  // joins the network thread
  platform::media::AudioPlayer::cool_down();  // every player is gone with the engine
  runtime_.credentials.reset();  // its key lookup ends before the keystore stops
  platform::store::keystore::stop();
  platform::net::finish_loading_network_library();
  platform::media::finish_loading_media_library();
  platform::stop_jobs();  // last, so a job given at the end has every moment left to run
  SDL_Quit();
}

bool Player::start() {
  // The network library opens on a worker while the stores and the screen open here; the first
  // request comes in a later frame.
  platform::net::start_loading_network_library();
  const std::string& data = settings_.host.data_folder;
  if (!prepare_data_folder(data)) {
    std::fprintf(stderr, "estante: cannot create the data folder %s\n", data.c_str());
    return false;
  }
  startup_trace::note("data_folder");
  platform::log::set_file(data + "/estante.log");
  platform::log::info("ESTANTE ::: start");
  platform::media::set_default_output(media_output(settings_.host.audio_output));
  platform::media::set_media_library(settings_.host.media_library);

  startup_trace::note("log");
  if (!open_stores(runtime_, data)) {
    std::fprintf(stderr, "estante: cannot open the preference store in %s\n", data.c_str());
    return false;
  }
  startup_trace::note("stores");
  runtime_.http = make_http_client(settings_.host.ca_file);

  startup_trace::note("http");
  platform::Engine::Options eo;
  eo.assets_dir = options_.assets_dir;
  eo.clock_mode = options_.fast_clock ? platform::Clock::Mode::Stepped : platform::Clock::Mode::Real;
  runtime_.engine = std::make_unique<platform::Engine>(eo);
  startup_trace::note("engine");
  auto mode = options_.headless ? platform::Renderer::Mode::Headless : platform::Renderer::Mode::Window;
  runtime_.renderer = platform::Renderer::create(mode, runtime_.engine->screen_size(), options_.assets_dir);
  if (!runtime_.renderer) {
    std::fprintf(stderr, "estante: cannot open the screen (see the log)\n");
    return false;
  }
  startup_trace::note("renderer");
  runtime_.input = std::make_unique<platform::InputRouter>(*runtime_.engine);

  wire(runtime_, settings_);
  runtime_.engine->on_input = [this] {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (runtime_.input->handle_sdl(e)) quit_ = true;
    runtime_.input->frame();
  };
  runtime_.engine->on_draw = [this] {
    if (!platform::take_screen_invalidation()) return;
    runtime_.renderer->draw_frame(*runtime_.engine);
    if (runtime_.renderer->mode() == platform::Renderer::Mode::Window) runtime_.renderer->present();
    startup_trace::note_frame_drawn(runtime_.engine->scenes().current_name());
  };

  if (!options_.script_file.empty()) {
    std::string error;
    auto lines = ScriptDriver::read_lines(options_.script_file, error);
    if (!error.empty()) {
      std::fprintf(stderr, "estante: %s\n", error.c_str());
      return false;
    }
    std::string shots = options_.screenshot_dir.empty() ? data : options_.screenshot_dir;
    ScriptDriver::Context ctx{*runtime_.engine, *runtime_.input, runtime_.renderer.get(),
                              runtime_.prefs.get(), shots};
    driver_ = std::make_unique<ScriptDriver>(ctx, std::move(lines));
  }

  if (runtime_.engine->scenes().build_list().empty()) {
    std::fprintf(stderr, "estante: no scenes in %s/scenes/build.json\n", options_.assets_dir.c_str());
    return false;
  }
  startup_trace::note("script");
  runtime_.engine->scenes().load(0);
  runtime_.engine->settle();
  startup_trace::note("launch_scene");
  if (!runtime_.engine->scenes().active()) {
    std::fprintf(stderr, "estante: the launch scene failed to load: %s\n",
                 runtime_.engine->scenes().last_error().c_str());
    return false;
  }
  // Once: the recovered store opens sound the next time.
  if (!runtime_.prefs->damage().empty()) platform::show_alert(kDadosRecuperados);
  return true;
}

void Player::pace_frame(double frame_started) {
  // 60 frames a second; an idle screen sleeps most of each frame, or until a player core has news.
  // While transfers run, the rest of the frame waits on their sockets instead, so each round trip
  // does not cost a frame.
  const double frame = options_.fast_clock ? 0.0 : 1.0 / 60.0;
  for (;;) {
    double left = frame - (wall_seconds() - frame_started);
    if (runtime_.http->busy()) {
      // The fast clock's frame still waits up to a frame's time for the network, so the stepped
      // clock, and every time-out counted on it, never runs ahead of a slow server.
      const double wait_ms = options_.fast_clock ? 1000.0 / 60 : left > 0.001 ? left * 1000.0 : 1.0;
      const auto finished = runtime_.http->finished_count();
      runtime_.http->wait(wait_ms);
      // A request that ended resumes its task in a frame that starts now, not at the frame's end.
      if (options_.fast_clock || left <= 0.001 || runtime_.http->finished_count() != finished) return;
      continue;
    }
    // A player core's news (a track ready, a sound started) starts the next frame at once. The
    // fast clock's frame still waits up to a frame's time for a core that is loading, so a
    // script's time-out does not run out while libmpv opens a file in real time.
    if (left > 0) platform::media::wait_for_media_news(left);
    else if (options_.fast_clock && platform::media::some_core_awaits_news())
      platform::media::wait_for_media_news(1.0 / 60);
    return;
  }
}

// The desktop stands in for the device's screen: a requested resolution sizes the window (it stays
// a window: full screen on a desktop would take the whole monitor from the user), and never-sleep
// holds off the screen saver.
void Player::follow_screen_requests() {
  platform::Screen& screen = platform::process_screen();
  if (screen.resolution_requests() != screen_requests_seen_) {
    screen_requests_seen_ = screen.resolution_requests();
    if (SDL_Window* window = runtime_.renderer->window())
      SDL_SetWindowSize(window, screen.width(), screen.height());
  }
  if (screen.never_sleep() != never_sleep_) {
    never_sleep_ = screen.never_sleep();
    if (never_sleep_) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
}

bool Player::frame_once() {
  double started = wall_seconds();
  const auto loads = runtime_.engine->scenes().loads_done();
  runtime_.engine->frame();
  // The media library is opened, and a player core started, behind the first screens: opening
  // libmpv's hundred libraries beside the launch's requests and the next screen's drawing slows
  // them both. So it waits for a frame that loaded no screen and left no transfer running, and at
  // the latest for half a second of frames; a first tap comes much later.
  if (!media_warmed_) {
    const bool quiet = runtime_.engine->scenes().loads_done() == loads && !runtime_.http->busy();
    if (quiet || ++frames_before_warm_up_ >= kLatestWarmUpFrame) {
      media_warmed_ = true;
      platform::media::AudioPlayer::warm_up();
    }
  }
  follow_screen_requests();
  if (driver_ && !driver_->step()) return false;
  // A new screen starts its components in the next frame: that one follows at once.
  if (runtime_.engine->scenes().loads_done() == loads) pace_frame(started);
  return !quit_;
}

int Player::run() {
  while (frame_once()) {
  }
  int code = 0;
  if (driver_ && driver_->failed()) {
    std::fprintf(stderr, "%s\n", driver_->failure().c_str());
    code = 1;
  }
  if (runtime_.prefs) runtime_.prefs->flush();
  startup_trace::print();
  platform::log::info("ESTANTE ::: stop");
  platform::log::flush();
  return code;
}

}  // namespace app
