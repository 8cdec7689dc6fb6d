#pragma once
// A checked handle to a screen object kept across frames and scene changes (the catalogue's
// kept button, the buttons of its video list): get() is null once the object is destroyed or
// being destroyed, so a kept button that went with its level reads as absent.

#include <memory>

namespace platform {
class Object;
}

class ObjetoGuardado {
 public:
  ObjetoGuardado() = default;
  explicit ObjetoGuardado(platform::Object* objeto);

  platform::Object* get() const;
  explicit operator bool() const { return get() != nullptr; }

 private:
  platform::Object* objeto_ = nullptr;
  std::weak_ptr<bool> vivo_;
};
