#pragma once
// The platform services a running player offers to its screens. The application fills them in at
// start-up; tests fill in what they use. Reached as Engine::current()->services().

#include <map>
#include <typeindex>
#include <typeinfo>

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

// What the layers above the platform hand their screens through the engine (the system's own
// settings): one value of each type, by pointer, never looked into here. Whoever puts a value
// keeps it alive while the engine runs, or takes it out again with put<T>(nullptr).
class Attachments {
 public:
  template <typename T>
  void put(const T* value) {
    if (value) values_[std::type_index(typeid(T))] = value;
    else values_.erase(std::type_index(typeid(T)));
  }
  template <typename T>
  const T* get() const {
    auto found = values_.find(std::type_index(typeid(T)));
    return found == values_.end() ? nullptr : static_cast<const T*>(found->second);
  }

 private:
  std::map<std::type_index, const void*> values_;
};

struct Services {
  const Settings* settings = nullptr;
  store::Preferences* prefs = nullptr;
  store::CredentialStore* credentials = nullptr;
  net::HttpClient* http = nullptr;
  Renderer* renderer = nullptr;
  InputRouter* input = nullptr;
  Attachments attached;
};

}  // namespace platform
