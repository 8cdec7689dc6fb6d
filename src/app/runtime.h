#pragma once
// What a running player owns besides its settings, and how those parts are joined: the
// preference and credential stores, the HTTP client, the engine, the renderer and the input
// router (either may be missing where nothing draws or takes touches). The application and the
// tests' headless player are both built on it, so a screen meets the same services in both.

#include <memory>
#include <string>

namespace platform {
class Engine;
class Renderer;
class InputRouter;
namespace store {
class Preferences;
class CredentialStore;
}  // namespace store
namespace net {
class HttpClient;
}  // namespace net
}  // namespace platform

namespace app {

struct PlayerSettings;

// Destroyed in reverse order: input and renderer before the engine, the stores last. It stays
// where it was made: the engine's frame loop refers to it once it is wired.
struct Runtime {
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  std::unique_ptr<platform::store::Preferences> prefs;
  std::unique_ptr<platform::store::CredentialStore> credentials;
  std::unique_ptr<platform::net::HttpClient> http;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::Renderer> renderer;
  std::unique_ptr<platform::InputRouter> input;
};

// Creates the data folder when missing and makes it and the system's files in it (store, its log
// and shared memory, the log, credentials, cover cache) the owner's alone, repairing the modes an
// older run left; the content folders below it are not walked. False when it cannot be created.
bool prepare_data_folder(const std::string& data_folder);

// Opens the preference store (prefs.sqlite) and the credential store in the data folder; false
// when the preference store does not open.
bool open_stores(Runtime& runtime, const std::string& data_folder);

// An HTTP client that trusts the certificate authorities in ca_file ("" = the system's).
std::unique_ptr<platform::net::HttpClient> make_http_client(const std::string& ca_file);

// Hands every part to the engine's services (the system's own settings attached beside the
// platform's), registers every component type that screen designs may name and lets each frame
// pump the HTTP client. The engine and the HTTP client must exist; the settings outlive them.
void wire(Runtime& runtime, const PlayerSettings& settings);

}  // namespace app
