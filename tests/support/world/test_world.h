#pragma once
// A whole player for tests, headless and in a temporary folder: the real preference store,
// credential store and HTTP client, a stepped engine (1/60 s a frame) with every component type
// registered, input routing and, on request, the software renderer.
//
//   test_support::TestWorld w;
//   w.prefs().set_string("entrou1vez", "entrou");
//   w.load("SD");
//   ASSERT_TRUE(w.run_until([&] { return w.scene() == "telaLivros"; }, 5.0));

#include <functional>
#include <memory>
#include <string>

#include "app/player_settings.h"
#include "app/runtime.h"
#include "support/folder/temp_folder.h"
#include "platform/host/settings.h"
#include "platform/media/output.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"

namespace test_support {

class TestWorld {
 public:
  struct Config {
    std::string assets_dir;  // default: the project's assets/
    bool renderer = false;   // a headless renderer (screenshots, pixel checks)
    std::string ca_file;     // certificate authorities the HTTP client trusts ("" = system's)
    bool sdl_events = false; // each frame reads SDL's event queue into the input layer, as the
                             // player's window does (tests push events with SDL_PushEvent)
  };

  TestWorld();
  explicit TestWorld(Config config);
  ~TestWorld();

  platform::Engine& engine() { return *runtime_.engine; }
  platform::store::Preferences& prefs() { return *runtime_.prefs; }
  platform::store::CredentialStore& credentials() { return *runtime_.credentials; }
  platform::net::HttpClient& http() { return *runtime_.http; }
  // The platform's settings (folders, device stand-in) and the system's own (servers, select
  // key, sites, timings), as the screens read them through the kit.
  platform::Settings& settings() { return settings_.host; }
  core::Ajustes& ajustes() { return settings_.school; }
  // Makes a new HTTP client from these options (and sets the ca_file setting to theirs); requests
  // of the old client end as failed. Call it before loading a scene.
  void use_http(const platform::net::HttpOptions& options);
  const platform::net::HttpOptions& http_options() const { return http_options_; }
  // A new client that trusts this CA file, its other options kept.
  void use_ca_file(const std::string& ca_file);
  // A new client on which every pump is out of time at once and reads small pieces, as on a
  // machine too slow for the frame budget.
  void starve_http();
  platform::InputRouter& input() { return *runtime_.input; }
  platform::Renderer* renderer() { return runtime_.renderer.get(); }
  const std::string& data_dir() const { return settings_.host.data_folder; }
  const std::string& root() const { return temp_.path(); }

  // Loads a scene (in place) and lets the load take effect.
  void load(const std::string& scene);
  std::string scene() const;
  bool loaded(const std::string& scene) const;

  void frame();
  // Frames for this much of the stepped clock (waiting for the network as run_until does).
  void run_seconds(double seconds);
  // Runs frames until the condition holds, at most `seconds` of the stepped clock. The HTTP client
  // moves in real time: while a transfer runs, each frame waits for the network up to a frame's
  // time, so the stepped clock stays behind the real one and a slow server gets its time.
  bool run_until(const std::function<bool()>& condition, double seconds);
  // Frames in real time, each 2 ms after the last at least, for what runs at its own pace (a
  // sound playing): until the condition holds, or for a number of frames. The seconds only end
  // a wait that would never end.
  bool run_real_time_until(const std::function<bool()>& condition, double max_seconds = 60);
  void run_real_frames(int frames);

  // Runs frames while a newly loaded scene still ignores taps.
  void settle_taps();
  // A finger tap at the centre of the named object (name or path), over two frames, once the
  // screen takes taps; false when the object is missing, inactive or covered by another widget.
  bool tap(const std::string& name);
  bool tap(platform::Object* object);
  platform::Object* find(const std::string& name) const;

 private:
  void step();

  Config config_;
  TempFolder temp_;
  platform::media::MediaOutput output_before_;  // the media's default output, put back at the end
  app::PlayerSettings settings_;
  platform::net::HttpOptions http_options_;
  app::Runtime runtime_;
};

}  // namespace test_support
