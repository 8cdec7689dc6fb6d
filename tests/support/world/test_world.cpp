/*
 * Puts together the application's runtime inside the test process, with its stores in a temporary
 * folder and a stepped clock, and drives it frame by frame. The constructor builds the stores,
 * HTTP client, engine and input router before app::wire() joins them. Scenes then move only when a
 * test calls for it: run_seconds() and run_until() count frames of a sixtieth of a second, while
 * the run_real_ methods let real time pass between frames. Taps go through the input router, as a
 * pointer would.
 */
#include "world/test_world.h"

#include <SDL.h>
#include <chrono>
#include <thread>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/runtime.h"
#include "platform/net/http.h"
#include "platform/store/credentials.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "platform/widgets/renderer.h"
#include "platform/widgets/widget.h"

namespace test_support {

TestWorld::TestWorld() : TestWorld(Config{}) {}

TestWorld::TestWorld(Config config) : config_(std::move(config)) {
  if (config_.assets_dir.empty()) config_.assets_dir = std::string(ESTANTE_SOURCE_DIR) + "/assets";
  settings_.host.data_folder = temp_.file("data");
  settings_.host.device_root = temp_.file("device");
  settings_.host.asset_folder = config_.assets_dir + "/packaged";
  settings_.host.audio_output.kind = platform::AudioOutput::Kind::Null;
  // As the player does with its settings' output, unless the test chose one: the media players
  // made without an output of their own (the video screens') then play to it too, instead of
  // trying the machine's sound devices.
  output_before_ = platform::media::default_output();
  // Only the default of a real device is replaced. The destructor puts back whatever was there, so
  // one world's choice does not reach the next test.
  if (output_before_.kind == platform::media::MediaOutput::Kind::Device) {
    platform::media::MediaOutput silent;
    silent.kind = platform::media::MediaOutput::Kind::Null;
    platform::media::set_default_output(silent);
  }
  std::filesystem::create_directories(settings_.host.data_folder);
  std::filesystem::create_directories(settings_.host.device_root);
  app::open_stores(runtime_, settings_.host.data_folder);
  settings_.host.ca_file = config_.ca_file;
  http_options_.ca_file = config_.ca_file;
  runtime_.http = std::make_unique<platform::net::HttpClient>(http_options_);
  platform::Engine::Options eo;
  eo.assets_dir = config_.assets_dir;
  eo.clock_mode = platform::Clock::Mode::Stepped;
  runtime_.engine = std::make_unique<platform::Engine>(eo);
  if (config_.renderer)
    runtime_.renderer = platform::Renderer::create(platform::Renderer::Mode::Headless,
                                                   runtime_.engine->screen_size(), config_.assets_dir);
  runtime_.input = std::make_unique<platform::InputRouter>(*runtime_.engine);
  app::wire(runtime_, settings_);
  if (config_.sdl_events) SDL_InitSubSystem(SDL_INIT_EVENTS);
  // Runs within the engine's frame. The SDL queue is emptied before the router's own frame(), so
  // events that are already waiting take effect in this frame.
  runtime_.engine->on_input = [this] {
    SDL_Event e;
    while (config_.sdl_events && SDL_PollEvent(&e)) runtime_.input->handle_sdl(e);
    runtime_.input->frame();
  };
}

TestWorld::~TestWorld() {
  // Scenes are taken down while the client, stores and router still exist, since the members are
  // destroyed only after this body; settle() lets the removal finish.
  runtime_.engine->scenes().clear();
  runtime_.engine->settle();
  if (config_.sdl_events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  platform::media::set_default_output(output_before_);
}

void TestWorld::use_http(const platform::net::HttpOptions& options) {
  http_options_ = options;
  settings_.host.ca_file = options.ca_file;
  runtime_.http = std::make_unique<platform::net::HttpClient>(options);
  // The engine holds a plain pointer to the client, and the assignment above has destroyed the old
  // one, so the pointer must be renewed here.
  runtime_.engine->services().http = runtime_.http.get();
}

void TestWorld::use_ca_file(const std::string& ca_file) {
  platform::net::HttpOptions options = http_options_;
  options.ca_file = ca_file;
  use_http(options);
}

// Leaves the client no time budget per pump and a 16 KiB receive buffer, so a transfer advances as
// slowly as these options allow. The other options, the CA among them, stay as they were.
void TestWorld::starve_http() {
  platform::net::HttpOptions options = http_options_;
  options.pump_budget_ms = 0;
  options.receive_buffer_bytes = 16 * 1024;
  use_http(options);
}

void TestWorld::load(const std::string& scene) {
  runtime_.engine->scenes().load(scene);
  runtime_.engine->settle();
}

std::string TestWorld::scene() const { return runtime_.engine->scenes().current_name(); }

bool TestWorld::loaded(const std::string& scene) const {
  return runtime_.engine->scenes().loaded_scene(scene) != nullptr;
}

void TestWorld::frame() { runtime_.engine->frame(); }

void TestWorld::run_seconds(double seconds) {
  // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames, 20.3 after the addition, so 20
  // rather than 19.
  int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) step();
}

// The condition is tested before each step and once more after the last: 10 seconds allow up to
// 600 frames and 601 tests. If it already holds, no frame runs.
bool TestWorld::run_until(const std::function<bool()>& condition, double seconds) {
  int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    step();
  }
  return condition();
}

// The limit is on the steady clock, not in frames. The condition is tested before the limit, so
// one that comes true during the last frame still counts.
bool TestWorld::run_real_time_until(const std::function<bool()>& condition, double max_seconds) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    run_real_frames(1);
  }
  return true;
}

void TestWorld::run_real_frames(int frames) {
  for (int i = 0; i < frames; ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// While a transfer runs, a frame starts once the network answers or a frame's time has passed,
// so the stepped clock never runs ahead of a slow server: a wait of N seconds gives a transfer
// N seconds at least, however loaded the machine is. The wait comes first, so that a caller sees
// each frame's outcome before the client moves again.
void TestWorld::step() {
  if (runtime_.http->busy()) runtime_.http->wait(1000.0 / 60);
  frame();
}

platform::Object* TestWorld::find(const std::string& name) const { return runtime_.engine->find(name); }

bool TestWorld::tap(const std::string& name) { return tap(find(name)); }

// A tap sent while the router is still settling could be lost to the previous one, so frames run
// until it is ready.
void TestWorld::settle_taps() {
  while (runtime_.input->settling()) frame();
}

bool TestWorld::tap(platform::Object* o) {
  settle_taps();
  if (!o || !o->active_in_hierarchy()) return false;
  platform::Vec2 centre = o->screen_rect().center();
  platform::Widget* top = runtime_.input->hit(centre);
  bool inside = false;
  // The topmost widget at the centre must be the object itself or lie below it: a label on a
  // button counts as the button, while a dialog covering it makes the tap fail.
  for (platform::Object* x = top ? &top->object() : nullptr; x; x = x->parent()) inside = inside || x == o;
  if (!inside) return false;
  // Press and release each get a frame of their own, so the widgets see the pointer down before it
  // goes up.
  runtime_.input->pointer_down(centre);
  frame();
  runtime_.input->pointer_up(centre);
  frame();
  return true;
}

}  // namespace test_support
