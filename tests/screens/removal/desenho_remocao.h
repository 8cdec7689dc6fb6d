#pragma once
// The removal behaviours in the bookshelf's designs: the cover template's long press, tick and
// tap area, and the screen's selection box, its remove button and the menu entry into selection
// mode. An assets folder for tests: a copy of the project's assets in which these are added to
// the cover template and the bookshelf when the project's designs do not carry them yet.

#include <string>

#include "world/test_world.h"

namespace remocao_teste {

class AssetsComRemocao {
 public:
  AssetsComRemocao();
  const std::string& pasta() const { return pasta_.path(); }
  // An extra screen design of the test, under assets/scenes/.
  void cena(const std::string& nome, const std::string& json);

 private:
  test_support::TempFolder pasta_;
};

}  // namespace remocao_teste
