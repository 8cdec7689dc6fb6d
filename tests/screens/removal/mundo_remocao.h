#pragma once
// What the removal tests share: the tiny school (its probe answers, so video mode stays on the
// shelf), a player on the project's designs with the removal behaviours in place, a content root
// in its temporary folder, an administrator password, and helpers for folders, records, covers,
// holds and taps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ControleLivros.h"
#include "school/school_fixture.h"
#include "screens/removal/desenho_remocao.h"
#include "world/test_world.h"

namespace platform {
class Object;
}

namespace remocao_teste {

inline constexpr const char* kSenhaAdm = "adm123";

class MundoRemocao : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  test_support::TestWorld& w() { return *w_; }
  AssetsComRemocao& assets() { return assets_; }
  std::string raiz() const;  // the content root, ending in "/"
  void pasta(const std::string& relativa);
  bool existe(const std::string& relativa) const;
  // A book downloaded below the content root in this media type (0 audio, 1 video).
  ControleLivros::InfoLivro livro(const std::string& id, int midia) const;
  // Stores the download record, caches the covers and opens the bookshelf.
  void abre_estante(const std::vector<ControleLivros::InfoLivro>& baixados);
  std::vector<std::string> capas();
  platform::Object* capa(const std::string& id);
  // The finger down on the object, `quadros` frames, then up.
  void segura(platform::Object* o, int quadros);
  bool toca(platform::Object* o);
  bool toca(const std::string& nome);
  bool ativo(const std::string& nome);
  // Types the password into the removal panel, confirms, and lets the shelf reload.
  void confirma_senha();
  // Stored ids and media types of the book download record.
  std::vector<std::pair<std::string, int>> registros() const;

 private:
  static inline std::unique_ptr<school_fixture::SchoolFixture> escola_;
  AssetsComRemocao assets_;
  std::unique_ptr<test_support::TestWorld> w_;
};

}  // namespace remocao_teste
