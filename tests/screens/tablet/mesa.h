#pragma once
// What the tablet tests share: a headless player with the renderer whose every frame reads SDL's
// event queue (as the window's loop does), no reachable server unless a school is given, a
// content root in its temporary folder, and the events a finger and a keyboard send.

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/io/picture.h"
#include "platform/scene/geometry.h"
#include "world/test_world.h"

namespace school_fixture {
class SchoolFixture;
}

namespace mesa {

class Mesa : public ::testing::Test {
 protected:
  void SetUp() override { abre(nullptr); }
  void TearDown() override;
  // A fresh world: pointed at the school, or at no server at all.
  void abre(const school_fixture::SchoolFixture* escola);

  test_support::TestWorld& w() { return *w_; }
  std::string raiz() const;  // the content root, ending in "/"
  void pasta(const std::string& relativa);
  void capa_em_cache(const std::string& id);

  // Events through SDL's queue; the next frame reads them.
  void envia(std::vector<SDL_Event> eventos);
  // A finger's tap at the object's centre (down, a frame, up, a frame), no waiting.
  void toque(const std::string& objeto);
  void tecla(SDL_Keycode tecla, Uint16 mod = KMOD_NONE);
  void digita(const std::string& texto);
  bool ativo(const std::string& nome);

  // The frame as drawn, and saved to the test's output folder under `nome`.
  platform::Picture foto(const std::string& nome);

 private:
  std::unique_ptr<test_support::TestWorld> w_;
};

SDL_Event botao_do_mouse(Uint32 tipo, platform::Vec2 p);

}  // namespace mesa
