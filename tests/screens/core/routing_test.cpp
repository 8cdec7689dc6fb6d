// The start-up screen: its screen settings at wake-up, the routing task and its races, and the
// low-memory panel. The tests start the routing task as the storage controller does.

#include <gtest/gtest.h>

#include "core/Estaticos.h"
#include "core/estado.h"
#include "core/veSeEntrou.h"
#include "host_assets.h"
#include "platform/host/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/label.h"

namespace {

// The "SD" design used here has no storage controller, so a test has to load "SD" and then call
// start_routing() itself, unless a button starts the routing.
class Routing : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_static_state();
    // A closed port refuses the connection, so the version request ends in failure quickly and
    // routing can go on. A test that needs the request to hang replaces this address before it
    // loads "SD".
    w.ajustes().production_server = {"127.0.0.1", test_support::closed_loopback_port()};  // no network
  }
  // Dereferences the search result, so "SD" must be the loaded scene. It is looked up on each
  // call, because loading the scene again creates another controller.
  veSeEntrou& controller() { return *w.engine().find_component<veSeEntrou>(); }
  void start_routing() { controller().start_task(controller().IniciarApp()); }
  // True as soon as any other scene is current, within 5 seconds; which scene it is remains for
  // the caller to check.
  bool left_sd() {
    return w.run_until([&] { return w.scene() != "SD"; }, 5.0);
  }

  core_test::HostAssets assets;
  test_support::TestWorld w = test_support::TestWorld(assets.config());
};

TEST_F(Routing, RoutesByLoginAndMediaTypeOnceTheVersionRequestHasFailed) {
  struct Case {
    const char* entrou1vez;
    int midia;  // as the storage controller sets it from the key "Midia"
    const char* scene;
    const char* ativaVolta;
  };
  // An empty entrou1vez and "0" both lead to the login screen with ativaVolta "2". With "entrou"
  // the media type decides: AUDIO goes to telaLivros, VIDEO to download, and ativaVolta stays
  // empty.
  const Case cases[] = {
      {"", Estaticos::AUDIO, "telaLogin", "2"},
      {"0", Estaticos::VIDEO, "telaLogin", "2"},
      {"entrou", Estaticos::AUDIO, "telaLivros", ""},
      {"entrou", Estaticos::VIDEO, "download", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entrou1vez) + " " + std::to_string(c.midia));
    w.prefs().set_string("entrou1vez", c.entrou1vez);
    // Preferences carry over between rows: the "2" left by the login rows would otherwise fail the
    // last two, which expect an empty value.
    w.prefs().set_string("ativaVolta", "");
    w.prefs().set_string("comecoOuDownload", "");
    Estaticos::SetTIPOdeMIDIA(c.midia);
    w.load("SD");
    start_routing();
    // Already written when start_routing() returns, before the wait for the version request.
    EXPECT_EQ(w.prefs().string("comecoOuDownload"), "2");
    ASSERT_TRUE(left_sd());
    EXPECT_EQ(w.scene(), c.scene);
    EXPECT_EQ(w.prefs().string("ativaVolta"), c.ativaVolta);
  }
}

TEST_F(Routing, WaitsForTheVersionRequestToEnd) {
  core_test::SilentServer server;
  w.ajustes().production_server = {"127.0.0.1", server.port()};
  w.prefs().set_string("entrou1vez", "entrou");
  w.load("SD");
  start_routing();
  // The connection is open but unanswered, so two seconds on "SD" show that routing is held by the
  // request.
  w.run_seconds(2.0);
  EXPECT_EQ(w.scene(), "SD");
  server.close();  // the request fails now
  ASSERT_TRUE(left_sd());
  EXPECT_EQ(w.scene(), "telaLivros");
}

TEST_F(Routing, SeveralRunsLoadOneSceneTheFirstLoadWins) {
  w.prefs().set_string("entrou1vez", "entrou");
  w.load("SD");
  // Read after "SD" has loaded, so that the difference below counts just the loads made by
  // routing.
  const auto loads_before = w.engine().scenes().loads_done();
  for (int i = 0; i < 3; ++i) start_routing();
  ASSERT_TRUE(left_sd());
  // The extra second gives the other two tasks time to finish; a second load by either would raise
  // the count above 1.
  w.run_seconds(1.0);
  EXPECT_EQ(w.scene(), "telaLivros");
  EXPECT_EQ(w.engine().scenes().loads_done() - loads_before, 1);
}

TEST_F(Routing, WakeUpRecordsTheOldWidthAndAsksForLandscape1280x720) {
  struct Case {
    float width;
    const char* screen;
  };
  // The order matters, as the key persists: 1024 stores "1024", 800 overwrites it with "800", and
  // 1280 writes nothing, so the third row still reads "800".
  const Case cases[] = {{1024, "1024"}, {800, "800"}, {1280, "800"}};  // 1280 leaves the key
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    w.engine().set_screen_size({c.width, 600});
    // Both flags start opposite to what is expected below, so the checks pass only if wake-up sets
    // them in each pass.
    core::tela().set_rotation_allowed(platform::Orientation::Portrait, true);
    core::tela().set_rotation_allowed(platform::Orientation::LandscapeRight, false);
    w.load("SD");
    EXPECT_EQ(w.prefs().string("screen"), c.screen);
    EXPECT_EQ(core::tela().width(), 1280);
    EXPECT_EQ(core::tela().height(), 720);
    EXPECT_TRUE(core::tela().fullscreen());
    EXPECT_EQ(core::tela().orientation(), platform::Orientation::AutoRotation);
    // Automatic rotation turns to landscape either way round, never to portrait.
    EXPECT_TRUE(core::tela().rotation_allowed(platform::Orientation::LandscapeLeft));
    EXPECT_TRUE(core::tela().rotation_allowed(platform::Orientation::LandscapeRight));
    EXPECT_FALSE(core::tela().rotation_allowed(platform::Orientation::Portrait));
    EXPECT_FALSE(core::tela().rotation_allowed(platform::Orientation::PortraitUpsideDown));
    EXPECT_EQ(w.engine().screen_size().x, 1280);
    EXPECT_EQ(w.find("CanvasMensagem"), nullptr);  // no set-up failure to report
  }
}

TEST_F(Routing, AScreenThatCannotBeReadIsReportedAndStartUpGoesOn) {
  // A zero size stands for a screen that cannot be read. The message box is there right after the
  // load, with no frame run in between.
  w.engine().set_screen_size({0, 0});
  w.prefs().set_string("entrou1vez", "entrou");
  w.load("SD");
  platform::Object* box = w.find("CanvasMensagem");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->find_path("BoxMsg/TxtMsg")->get<platform::Label>()->text(),
            "Problema com o ajuste de resolução, por favor entre em contato com a fundação e "
            "informe as configurações do aparelho.");
  EXPECT_EQ(core::tela().width(), 1280);  // the later steps were still taken
  // The box is left open on purpose: routing must reach telaLivros without anyone pressing OK.
  start_routing();
  ASSERT_TRUE(left_sd());
  EXPECT_EQ(w.scene(), "telaLivros");
}

TEST_F(Routing, LowMemoryPanelClosesOrContinues) {
  w.prefs().set_string("entrou1vez", "entrou");
  w.load("SD");
  w.frame();
  ASSERT_TRUE(w.tap("fechaMEM"));
  EXPECT_FALSE(w.find("PainelMEM")->active_self());
  EXPECT_EQ(w.prefs().integer("fechouDia"), 1);

  // Closing only deactivated the panel, and find() still returns it, so it can be shown again for
  // the second button.
  w.find("PainelMEM")->set_active(true);
  ASSERT_TRUE(w.tap("btnOk"));
  EXPECT_EQ(w.find("textoLoading")->get<platform::Label>()->text(), "Aguarde...");
  EXPECT_FALSE(w.find("btnOk")->active_self());
  // No start_routing() in this test: leaving "SD" comes from the btnOk handler,
  // ContinuarComMemoriaBaixa.
  ASSERT_TRUE(left_sd());
  EXPECT_EQ(w.scene(), "telaLivros");
}

}  // namespace
