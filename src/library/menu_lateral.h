#pragma once
// The side menu of the bookshelf and the lessons screen: a panel at the left edge that slides in
// over a dark backdrop (telaPretaG) and out again, with the tween facility. Shown, its left edge
// sits on the screen's; hidden, it waits its own width further left.

#include <cstdint>

namespace platform {
class Fields;
class Object;
}  // namespace platform

namespace library {

struct MenuLateral {
  platform::Object* menu = nullptr;
  platform::Object* telaPretaG = nullptr;
  bool menuAparece = false;  // shown, or sliding in
  bool animacao = false;     // a slide is under way

  static constexpr float kDuracao = 0.3f;  // seconds of one slide

  void describe(platform::Fields& f);
  // Puts the menu where menuAparece says, at once (the screen's start).
  void posiciona();
  // Toggles: slides the menu in (showing the backdrop) or out; someFundo runs when it is over.
  void chamaMenu();
  // Hides the backdrop behind a hidden menu; the slide is over.
  void someFundo();

 private:
  float destino_x() const;
  std::uint64_t deslize_ = 0;
};

}  // namespace library
