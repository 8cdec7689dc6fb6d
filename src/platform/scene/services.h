#pragma once
// The platform services a running player offers to its screens. The application fills them in at
// start-up; tests fill in what they use. Reached as Engine::current()->services().

namespace platform {

struct Settings;
class Renderer;
class InputRouter;
namespace store {
class Preferences;
class CredentialStore;
}  // namespace store
namespace net {
class HttpClient;
}  // namespace net

struct Services {
  const Settings* settings = nullptr;
  store::Preferences* prefs = nullptr;
  store::CredentialStore* credentials = nullptr;
  net::HttpClient* http = nullptr;
  Renderer* renderer = nullptr;
  InputRouter* input = nullptr;
};

}  // namespace platform
