// The launch screen: records, launch jobs, permissions once, the introduction and its toggle.

#include <gtest/gtest.h>

#include "core/ControleInfos.h"
#include "core/estado.h"
#include "core/lancamento.h"
#include "host_assets.h"
#include "platform/host/permissions.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"

namespace {

const char* const kPermissions[] = {
    "android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.READ_EXTERNAL_STORAGE",
    "android.permission.CAMERA", "android.permission.RECORD_AUDIO"};

// Each test gets its own folder and world, while the static state outlives them and is reset in
// SetUp, which runs after the members are built.
class Launch : public ::testing::Test {
 protected:
  void SetUp() override { reset_static_state(); }
  bool introduction_shown() { return w.find("GOCanvas")->active_in_hierarchy(); }

  // Declared before w, whose initialiser calls config() on it.
  core_test::HostAssets assets;
  test_support::TestWorld w = test_support::TestWorld(assets.config());
};

TEST_F(Launch, FreshInstallLoadsTheRecordsAsksOnceAndShowsTheIntroduction) {
  bool records_before_job = false;
  // The flag starts false, so the expectation below fails both when the job runs before the three
  // records are stored and when it never runs.
  core::adicionar_conversao_de_lancamento("teste-ordem", [&] {
    records_before_job = w.prefs().has("SaveLivro") && w.prefs().has("Save") &&
                         w.prefs().has("SaveDownload");
  });
  w.load("Inicio");
  w.frame();
  // The lambda refers to a local of this test, which must not be reached after it returns, so the
  // name is registered again with an empty function.
  core::adicionar_conversao_de_lancamento("teste-ordem", {});

  EXPECT_TRUE(records_before_job);
  // Compared as whole text: field order and every default count, so a field added to the record
  // changes this string.
  EXPECT_EQ(w.prefs().string("Save"), R"({"AparecerInstrucao":true,"SenhaApp":"","MetodoGravacao":0,"StrMidia":"Audio","Usuario":"","TipoUsuario":"","CaminhoPasta":"","ListaDownload":[]})");
  EXPECT_EQ(w.prefs().string("Permissoes"), "S");
  for (const char* p : kPermissions) EXPECT_TRUE(core::permissoes().requested(p)) << p;
  EXPECT_TRUE(introduction_shown());
  EXPECT_EQ(w.scene(), "Inicio");
}

TEST_F(Launch, PermissionsAreAskedOncePerInstallation) {
  w.prefs().set_string("Permissoes", "S");
  w.load("Inicio");
  w.frame();
  for (const char* p : kPermissions) EXPECT_FALSE(core::permissoes().requested(p)) << p;
}

TEST_F(Launch, ContinuingRemembersTheToggleOnlyWhenTicked) {
  // Both passes share one world and its preferences, so Pri is put back to 0 each time to bring
  // the introduction up again.
  for (bool ticked : {false, true}) {
    SCOPED_TRACE(ticked);
    w.prefs().set_integer("Pri", 0);
    w.load("Inicio");
    w.frame();
    ASSERT_TRUE(introduction_shown());
    if (ticked) {
      ASSERT_TRUE(w.tap("naoMostraMais"));
    }
    ASSERT_TRUE(w.tap("Clicou"));
    EXPECT_EQ(w.scene(), "SD");
    EXPECT_EQ(w.prefs().integer("Pri"), ticked ? 1 : 0);
  }
}

TEST_F(Launch, PriOneGoesStraightOnWithoutTheIntroduction) {
  w.prefs().set_integer("Pri", 1);
  w.load("Inicio");
  // Checked before the frame: that frame moves on to "SD", which has no GOCanvas for
  // introduction_shown() to dereference.
  EXPECT_FALSE(introduction_shown());
  w.frame();
  EXPECT_EQ(w.scene(), "SD");
}

TEST_F(Launch, ADamagedRecordDoesNotStopStartUp) {
  // JSON cut off in the middle of an object. Start-up puts an empty list in its place and keeps
  // the damaged text under SaveLivro_corrompido.
  w.prefs().set_string("SaveLivro", "{\"ListaDownload\":[{\"ID\":");
  w.prefs().set_integer("Pri", 1);
  w.load("Inicio");
  w.frame();
  EXPECT_EQ(w.scene(), "SD");
  EXPECT_EQ(w.prefs().string("SaveLivro"), R"({"ListaDownload":[]})");
  EXPECT_EQ(w.prefs().string("SaveLivro_corrompido"), "{\"ListaDownload\":[{\"ID\":");
}

}  // namespace
