/*
 * Builds the services of a running player and joins them to its engine. The data folder is
 * prepared first, since the stores open their files in it, and wire comes once the parts exist.
 * The engine's services receive plain pointers while Runtime keeps ownership, so a part replaced
 * after wiring leaves the old pointer there.
 */
#include "app/runtime.h"

#include "app/player.h"
#include "app/player_settings.h"
#include "platform/host/files.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/store/credentials.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "platform/widgets/renderer.h"

namespace app {

// Defined here, where the included headers complete the types: unique_ptr cannot destroy a type
// that is only declared, as in runtime.h.
Runtime::Runtime() = default;
Runtime::~Runtime() = default;

bool prepare_data_folder(const std::string& data_folder) {
  if (!platform::files::create_private_folder(data_folder)) return false;
  platform::files::restrict_to_owner(data_folder, {"prefs.sqlite", "estante.log", "credentials.", "capa"});
  return true;
}

bool open_stores(Runtime& runtime, const std::string& data_folder) {
  runtime.prefs = platform::store::Preferences::open(data_folder + "/prefs.sqlite");
  if (!runtime.prefs) return false;
  runtime.credentials = platform::store::CredentialStore::open(data_folder);
  return true;
}

std::unique_ptr<platform::net::HttpClient> make_http_client(const std::string& ca_file) {
  platform::net::HttpOptions options;
  options.ca_file = ca_file;
  return std::make_unique<platform::net::HttpClient>(options);
}

// Renderer and input may be null and are then handed on as null.
void wire(Runtime& runtime, const PlayerSettings& settings) {
  platform::Services& s = runtime.engine->services();
  s.settings = &settings.host;
  s.attached.put(&settings.school);
  s.prefs = runtime.prefs.get();
  s.credentials = runtime.credentials.get();
  s.http = runtime.http.get();
  s.renderer = runtime.renderer.get();
  s.input = runtime.input.get();
  register_components(*runtime.engine);
  // The client may be replaced later (a test that trusts another CA), so each frame asks for it.
  runtime.engine->on_pump = [&runtime] { runtime.http->pump(); };
}

}  // namespace app
