#pragma once
// What the bookshelf and lessons tests share: a headless player with the static state of a new
// launch, no reachable server (requests fail at once on a closed loopback port), a content root
// in its temporary folder, cheap password hashes, and small helpers for folders, covers and taps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/test_world.h"

namespace platform {
class Object;
}

namespace estante_teste {

class MundoEstante : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  test_support::TestWorld& w() { return *w_; }
  // The content root, ending in "/" as the storage screen writes it.
  std::string raiz() const;
  // Creates a folder (and its parents) below the content root.
  void pasta(const std::string& relativa);
  void arquivo(const std::string& relativo);
  // A cached cover for the book, so that its cover stays on the shelf without a server.
  void capa_em_cache(const std::string& id);
  // A tap at the centre of the object; false when something else is on top of it.
  bool toca(platform::Object* o);
  bool ativo(const std::string& nome);
  std::string rotulo(const std::string& nome);
  // The texts of the message boxes on screen.
  std::vector<std::string> mensagens();

 private:
  std::unique_ptr<test_support::TestWorld> w_;
};

}  // namespace estante_teste
