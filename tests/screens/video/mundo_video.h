#pragma once
// What the video screen tests share: one tiny school for the suite (its single videos below
// mp4_zip/ingles1/, as assets/packaged/1.json lays them out), a fresh player per test with the
// static state of a new launch, a content root "Orlan Audios/" in the test's folder, and helpers
// that read the catalogue's buttons and the saved video downloads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ControleInfos.h"
#include "school/school_fixture.h"
#include "platform/net/http.h"
#include "platform/store/preferences.h"
#include "world/test_world.h"

namespace platform {
class Object;
}

namespace video_teste {

class MundoVideo : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A new player with a new launch's state, for each case of a table.
  void reinicia() {
    TearDown();
    SetUp();
  }
  static school_fixture::SchoolFixture& escola() { return *escola_; }
  test_support::TestWorld& w() { return *w_; }
  std::string raiz() const;        // the content root, ending in "Orlan Audios/"
  std::string raiz_video() const;  // the same with "Orlan Videos/"

  // Writes a catalogue file "ID.json" into a packaged folder of this test and uses that folder.
  void catalogo(const std::string& id, const std::string& json);
  // Opens "telaVideos" for book `id` and waits for its first level (or its message).
  void abre_catalogo(const std::string& id = "1");
  // The live buttons of the catalogue's box, in screen order, and their labels.
  std::vector<platform::Object*> botoes();
  std::vector<std::string> rotulos();
  platform::Object* botao(const std::string& rotulo);
  bool toca(const std::string& rotulo);
  bool marcador_visivel(const std::string& rotulo);
  // The text of the newest message box on screen, "" when none.
  std::string mensagem();
  // Waits until a download started on the catalogue has ended.
  bool espera_download();

  void grava_registros(const std::vector<InfosDownload>& lista);
  std::vector<InfosDownload> registros_salvos();

 private:
  static inline std::unique_ptr<school_fixture::SchoolFixture> escola_;
  std::unique_ptr<test_support::TestWorld> w_;
  std::unique_ptr<test_support::TempFolder> empacotados_;
};

}  // namespace video_teste
