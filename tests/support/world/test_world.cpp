#include "world/test_world.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/player.h"
#include "platform/net/http.h"
#include "platform/store/credentials.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "platform/widgets/renderer.h"
#include "platform/widgets/widget.h"

namespace test_support {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/estante-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld() : TestWorld(Config{}) {}

TestWorld::TestWorld(Config config) : config_(std::move(config)) {
  if (config_.assets_dir.empty()) config_.assets_dir = std::string(ESTANTE_SOURCE_DIR) + "/assets";
  settings_.data_folder = temp_.file("data");
  settings_.device_root = temp_.file("device");
  settings_.asset_folder = config_.assets_dir + "/packaged";
  settings_.audio_output.kind = platform::AudioOutput::Kind::Null;
  std::filesystem::create_directories(settings_.data_folder);
  std::filesystem::create_directories(settings_.device_root);
  prefs_ = platform::store::Preferences::open(settings_.data_folder + "/prefs.sqlite");
  credentials_ = platform::store::CredentialStore::open(settings_.data_folder);
  settings_.ca_file = config_.ca_file;
  platform::net::HttpOptions http_options;
  http_options.ca_file = config_.ca_file;
  http_ = std::make_unique<platform::net::HttpClient>(http_options);
  platform::Engine::Options eo;
  eo.assets_dir = config_.assets_dir;
  eo.clock_mode = platform::Clock::Mode::Stepped;
  engine_ = std::make_unique<platform::Engine>(eo);
  if (config_.renderer)
    renderer_ = platform::Renderer::create(platform::Renderer::Mode::Headless, engine_->screen_size(), config_.assets_dir);
  input_ = std::make_unique<platform::InputRouter>(*engine_);
  platform::Services& s = engine_->services();
  s.settings = &settings_;
  s.prefs = prefs_.get();
  s.credentials = credentials_.get();
  s.http = http_.get();
  s.renderer = renderer_.get();
  s.input = input_.get();
  app::register_components(*engine_);
  engine_->on_pump = [this] { http_->pump(); };
  engine_->on_input = [this] { input_->frame(); };
}

TestWorld::~TestWorld() {
  engine_->scenes().clear();
  engine_->settle();
}

void TestWorld::use_ca_file(const std::string& ca_file) {
  settings_.ca_file = ca_file;
  platform::net::HttpOptions http_options;
  http_options.ca_file = ca_file;
  http_ = std::make_unique<platform::net::HttpClient>(http_options);
  engine_->services().http = http_.get();
}

void TestWorld::load(const std::string& scene) {
  engine_->scenes().load(scene);
  engine_->settle();
}

std::string TestWorld::scene() const { return engine_->scenes().current_name(); }

bool TestWorld::loaded(const std::string& scene) const { return engine_->scenes().loaded_scene(scene) != nullptr; }

void TestWorld::frame() { engine_->frame(); }

void TestWorld::run_seconds(double seconds) {
  int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) frame();
}

bool TestWorld::run_until(const std::function<bool()>& condition, double seconds) {
  int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    frame();
    if (http_->busy()) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return condition();
}

platform::Object* TestWorld::find(const std::string& name) const { return engine_->find(name); }

bool TestWorld::tap(const std::string& name) {
  platform::Object* o = find(name);
  if (!o || !o->active_in_hierarchy()) return false;
  platform::Vec2 centre = o->screen_rect().center();
  platform::Widget* top = input_->hit(centre);
  bool inside = false;
  for (platform::Object* x = top ? &top->object() : nullptr; x; x = x->parent()) inside = inside || x == o;
  if (!inside) return false;
  input_->pointer_down(centre);
  frame();
  input_->pointer_up(centre);
  frame();
  return true;
}

}  // namespace test_support
