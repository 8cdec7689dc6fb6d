// Message boxes, the loading overlay and the system alert, over a plain screen.

#include <gtest/gtest.h>

#include <vector>

#include "core/ControleInfos.h"
#include "core/ControleMensagem.h"
#include "core/Dialogo.h"
#include "core/estado.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "host_assets.h"

namespace {

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_static_state();
    w.load("telaLivros");
  }

  // The texts of the message boxes on screen, oldest first.
  std::vector<std::string> boxes() {
    std::vector<std::string> texts;
    w.engine().visit_loaded([&](platform::Object& o) {
      if (o.name() != "CanvasMensagem" || o.destroying()) return;
      auto* label = o.find_path("BoxMsg/TxtMsg")->get<platform::Label>();
      texts.push_back(label->text());
    });
    return texts;
  }
  static void press_ok(platform::Object* box) {
    box->find_path("BoxMsg/BtnOk")->get<platform::Button>()->click();
  }
  bool present(const char* name) { return w.find(name) != nullptr; }

  core_test::HostAssets assets;
  test_support::TestWorld w = test_support::TestWorld(assets.config());
};

TEST_F(Messages, StackedBoxesCloseIndependently) {
  platform::Object* first = ControleMensagem::InstanciaMsg("primeira");
  platform::Object* second = ControleMensagem::InstanciaMsg("segunda");
  ASSERT_TRUE(first && second);
  w.frame();
  EXPECT_EQ(boxes(), (std::vector<std::string>{"primeira", "segunda"}));

  // The newer box lies on top: a finger reaches its OK and closes it alone.
  press_ok(second);
  w.frame();
  EXPECT_EQ(boxes(), std::vector<std::string>{"primeira"});
  ASSERT_TRUE(w.tap("BtnOk"));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Messages, ControleInfosBoxIsTrackedAndClearsTheClickBlock) {
  ControleInfos::BloquearClique = true;
  ControleInfos::InstanciaMsg(ControleInfos::MsgFalhaPasta);
  platform::Object* box = ControleInfos::CanvasInstanciado();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name(), "CanvasMensagem");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Não foi possível criar as pastas, falta de permissão."});

  ASSERT_TRUE(w.tap("BtnOk"));
  EXPECT_FALSE(ControleInfos::BloquearClique);
  EXPECT_EQ(ControleInfos::CanvasInstanciado(), nullptr);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Messages, CanvasInstanciadoFollowsTheNewestBox) {
  ControleInfos::InstanciaLoading();
  ASSERT_NE(ControleInfos::CanvasInstanciado(), nullptr);
  EXPECT_EQ(ControleInfos::CanvasInstanciado()->name(), "CanvasLoading");
  ControleInfos::InstanciaMsg("depois do loading");
  ASSERT_NE(ControleInfos::CanvasInstanciado(), nullptr);
  EXPECT_EQ(ControleInfos::CanvasInstanciado()->name(), "CanvasMensagem");

  // Ending the wait destroys the tracked box; the older overlay is no longer tracked and stays.
  ControleInfos::CanvasInstanciado()->destroy();
  w.frame();
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(present("CanvasLoading"));
  EXPECT_EQ(ControleInfos::CanvasInstanciado(), nullptr);
}

TEST_F(Messages, AnEmptyTextGivesABoxWithAWorkingButton) {
  ControleMensagem::InstanciaMsg("");
  w.frame();
  EXPECT_EQ(boxes(), std::vector<std::string>{""});
  ASSERT_TRUE(w.tap("BtnOk"));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Messages, TheLoadingOverlayTakesTouchesUntilItGoes) {
  w.load("Inicio");  // a fresh install shows the introduction with its continue button
  w.frame();
  ControleInfos::InstanciaLoading();
  w.frame();
  EXPECT_FALSE(w.tap("Clicou"));
  ControleInfos::CanvasInstanciado()->destroy();
  w.frame();
  EXPECT_TRUE(w.find("Clicou")->active_in_hierarchy());
  EXPECT_TRUE(w.tap("Clicou"));
}

// Escape closes the newest box first, as its OK would, and is free again once no box is open,
// also after a scene load took a box away.
TEST_F(Messages, TheBackActionClosesTheNewestBox) {
  ControleMensagem::InstanciaMsg("primeira");
  ControleInfos::InstanciaMsg("segunda");
  w.frame();
  EXPECT_TRUE(platform::offer_back_action());
  w.frame();
  EXPECT_EQ(boxes(), std::vector<std::string>{"primeira"});
  EXPECT_EQ(ControleInfos::CanvasInstanciado(), nullptr);
  EXPECT_TRUE(platform::offer_back_action());
  w.frame();
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(platform::offer_back_action());

  ControleMensagem::InstanciaMsg("de novo");
  w.frame();
  w.load("telaLicao");
  w.frame();
  EXPECT_FALSE(platform::offer_back_action());
}

TEST_F(Messages, ALoadedSceneRemovesOpenBoxesAndForgetsTheTrackedOne) {
  ControleMensagem::InstanciaMsg("uma");
  ControleInfos::InstanciaMsg("outra");
  w.frame();
  w.load("telaLicao");
  w.frame();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(ControleInfos::CanvasInstanciado(), nullptr);
}

TEST_F(Messages, DialogoShowsTheSystemAlertOverSceneLoads) {
  Dialogo::Mostra("Falha no download");
  EXPECT_TRUE(platform::alert_visible());
  EXPECT_EQ(platform::alert_text(), "Falha no download");
  w.load("telaLicao");
  w.frame();
  EXPECT_TRUE(platform::alert_visible());
  EXPECT_TRUE(platform::alert_dismiss());
}

}  // namespace
