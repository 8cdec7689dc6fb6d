/*
 * Checks the values the tween components write to their widgets: the start value on enabling, the
 * midpoint and the exact end. Each scene starts its runs as it loads, so a check before the first
 * run() sees the start value alone. Components are then re-enabled, changed from code or destroyed
 * to show that a run, once started, is independent of the enabled flag but not of its widget. The
 * last test reads records straight from design text without playing them.
 */
#include <gtest/gtest.h>

#include "platform/scene/design_loader.h"
#include "platform/tween/tween.h"
#include "platform/widgets/image.h"
#include "ui/tirm_tween_alpha.h"
#include "ui/tirm_tween_color.h"
#include "ui/tirm_tween_fill_amount.h"
#include "ui/tirm_tween_move.h"
#include "ui/tirm_tween_rotate.h"
#include "ui/tirm_tween_scale.h"
#include "ui_fixture.h"

namespace ui::testing {
namespace {

using platform::Vec2;
using platform::Vec3;

using TirmTweenTest = UiTest;

// The start position is applied during loading, before any frame. With tipo 1 half the time covers
// half the way, here -1000 to -500.
TEST_F(TirmTweenTest, MoveSetsTheStartAndSlidesTheAnchoredPosition) {
  load(R"([{"name": "Barra", "components": [{"type": "Tirm_Tween_Move",
           "mover": {"inicio": [0, -1000, 0], "destino": [0, 0, 0], "tempo": 1, "tipo": 1}}]}])");
  auto& barra = find("Barra");
  EXPECT_TRUE(barra.get<Tirm_Tween_Move>()->temRect);
  EXPECT_EQ(barra.anchored_position(), (Vec2{0, -1000}));
  run(0.5);
  EXPECT_NEAR(barra.anchored_position().y, -500, 1e-2);
  run(0.5);
  EXPECT_EQ(barra.anchored_position(), (Vec2{0, 0}));
}

// The video player's control bar: new ends, enable, disable a second later, next slide.
TEST_F(TirmTweenTest, MoveDrivenFromCodeKeepsRunningWhenDisabled) {
  load(R"([{"name": "BoxBarra", "components": [{"type": "Tirm_Tween_Move", "mover": {"tempo": 0.5, "tipo": 1}}]}])");
  auto& barra = find("BoxBarra");
  auto* move = barra.get<Tirm_Tween_Move>();
  // Loading has already started a 0.5 s run, and disabling does not cancel it. It ends before the
  // run enabled at 0.1 s does, so the check at 0.6 s sees the final value of the later one.
  move->set_enabled(false);
  run(0.1);
  // The new ends have to be stored before enabling, because enabling is what starts a run with
  // them.
  move->mover.inicio = {0, 0, 0};
  move->mover.destino = {0, -1000, 0};
  move->set_enabled(true);
  move->set_enabled(false);  // disabling does not stop the slide
  run(0.5);
  EXPECT_EQ(barra.anchored_position(), (Vec2{0, -1000}));
  move->mover.inicio = {0, -1000, 0};
  move->mover.destino = {0, 0, 0};
  move->set_enabled(true);
  run(0.5);
  EXPECT_EQ(barra.anchored_position(), (Vec2{0, 0}));
}

// With doEstadoAtual the inicio value is ignored and destino is a world position, not an anchored
// one. The pivot starts at (640 + 30, 360 + 40) = (670, 400), so halfway to (100, 100) is (385,
// 250).
TEST_F(TirmTweenTest, MoveFromTheCurrentStateAnimatesTheWorldPosition) {
  load(R"([{"name": "Seta", "rect": {"pos": [30, 40]}, "components": [{"type": "Tirm_Tween_Move",
           "mover": {"doEstadoAtual": true, "inicio": [9, 9, 9], "destino": [100, 100, 0], "tempo": 1, "tipo": 1}}]}])");
  auto& seta = find("Seta");
  EXPECT_FALSE(seta.get<Tirm_Tween_Move>()->temRect);
  EXPECT_EQ(seta.anchored_position(), (Vec2{30, 40}));
  EXPECT_EQ(seta.world_position(), (Vec3{670, 400, 0}));  // the pivot on a 1280 x 720 screen
  run(0.5);
  EXPECT_NEAR(seta.world_position().x, 385, 1e-2);
  EXPECT_NEAR(seta.world_position().y, 250, 1e-2);
  run(0.5);
  EXPECT_NEAR(seta.world_position().x, 100, 1e-3);
  EXPECT_NEAR(seta.world_position().y, 100, 1e-3);
}

// inicio is added to the rotation the object already has, 30 + 90 = 120, while destino is
// absolute. Halfway from 120 to 180 is 150.
TEST_F(TirmTweenTest, RotationStartAnglesAddToTheCurrentRotation) {
  load(R"([{"name": "Roda", "rotation": [0, 0, 30], "components": [{"type": "Tirm_Tween_Rotate",
           "rotacionar": {"inicio": [0, 0, 90], "destino": [0, 0, 180], "tempo": 1, "tipo": 1}}]}])");
  auto& roda = find("Roda");
  EXPECT_EQ(roda.local_rotation(), (Vec3{0, 0, 120}));
  EXPECT_TRUE(roda.get<Tirm_Tween_Rotate>()->temRect);
  run(0.5);
  EXPECT_NEAR(roda.local_rotation().z, 150, 1e-2);
  run(0.5);
  EXPECT_NEAR(roda.local_rotation().z, 180, 1e-3);
}

// The fill is set to 0 on loading, replacing the 0.3 of the design. It starts at 1 s of wait plus
// 2 fixed seconds, is half full at 3.5 s, still below 1 after 239 frames and full on the 240th, at
// 4 s.
TEST_F(TirmTweenTest, FillReachesItsEndTwoSecondsAfterTheWaitPlusItsDuration) {
  load(R"([{"name": "Barra", "components": [{"type": "Image", "fill": 0.3},
           {"type": "Tirm_Tween_FillAmount", "fillAmount": {"espera": 1, "tempo": 1, "tipo": 1}}]}])");
  auto* image = find("Barra").get<platform::Image>();
  EXPECT_EQ(image->fill_amount(), 0);
  run(3);
  EXPECT_EQ(image->fill_amount(), 0);
  run(0.5);
  EXPECT_NEAR(image->fill_amount(), 0.5f, 1e-3);
  run(0.5 - kStep);
  EXPECT_LT(image->fill_amount(), 1);
  run(kStep);
  EXPECT_EQ(image->fill_amount(), 1);
  EXPECT_NEAR(now(), 1 + 2 + 1, 1e-9);
}

// Three different tipo values all give 0.5 at half time, so the curve setting has no effect on
// this component. ComponenteImagemCrua picks which of the two widgets fades; the other must keep
// its alpha of 1.
TEST_F(TirmTweenTest, FadeIsLinearWhateverTheCurve) {
  struct Case {
    int tipo;
    bool raw;
  };
  for (Case c : {Case{0, false}, Case{26, false}, Case{29, true}}) {
    SCOPED_TRACE(c.tipo);
    load(std::string(R"([{"name": "Logo", "components": [{"type": "Image"}, {"type": "RawImage"},
           {"type": "Tirm_Tween_Alpha", "ComponenteImagemCrua": )") +
         (c.raw ? "true" : "false") + R"(, "alpha": {"valorFinal": 1, "tempo": 0.5, "tipo": )" +
         std::to_string(c.tipo) + "}}]}]");
    // Looked up again in every pass, because each load builds a new scene.
    auto& logo = find("Logo");
    platform::Widget* faded = c.raw ? static_cast<platform::Widget*>(logo.get<platform::RawImage>())
                                    : logo.get<platform::Image>();
    platform::Widget* other = c.raw ? static_cast<platform::Widget*>(logo.get<platform::Image>())
                                    : logo.get<platform::RawImage>();
    EXPECT_EQ(faded->fade_alpha(), 0);
    run(0.25);
    EXPECT_NEAR(faded->fade_alpha(), 0.5f, 1e-3);
    run(0.25);
    EXPECT_EQ(faded->fade_alpha(), 1);
    EXPECT_EQ(other->fade_alpha(), 1);
  }
}

// Scale goes from 0 to 1 in one second and colour from white to blue in three. At 1.5 s the scale
// is therefore finished while red is half way down from 1 to 0.
TEST_F(TirmTweenTest, ColorAndScaleRunFromTheirDefaults) {
  load(R"([{"name": "Luz", "components": [{"type": "Image"}, {"type": "Tirm_Tween_Color", "cor": {"tipo": 1}},
           {"type": "Tirm_Tween_Scale", "escala": {"tipo": 1}}]}])");
  auto& luz = find("Luz");
  auto* image = luz.get<platform::Image>();
  EXPECT_EQ(image->color(), (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(luz.local_scale(), (Vec3{0, 0, 0}));
  run(0.5);
  EXPECT_NEAR(luz.local_scale().x, 0.5f, 1e-3);
  run(1);
  EXPECT_EQ(luz.local_scale(), (Vec3{1, 1, 1}));
  EXPECT_NEAR(image->color().r, 0.5f, 1e-3);  // three seconds from white to blue
  run(1.5);
  EXPECT_EQ(image->color(), (platform::Color{0, 0, 1, 1}));
}

// Both components keep the design's values at load time. Scale goes from 2 to 1, so it is 1.5 at
// half time; the fill goes from 0.4 to 1 and starts at 2 s, so at 2.5 s it is 0.4 + 0.6 / 2 = 0.7.
TEST_F(TirmTweenTest, FromTheCurrentStateLeavesTheStartValueAlone) {
  load(R"([{"name": "Caixa", "scale": [2, 2, 1], "components": [{"type": "Image", "fill": 0.4},
           {"type": "Tirm_Tween_Scale", "escala": {"doEstadoAtual": true, "destino": [1, 1, 1], "tipo": 1}},
           {"type": "Tirm_Tween_FillAmount", "fillAmount": {"doEstadoAtual": true, "tempo": 1, "tipo": 1}}]}])");
  auto& caixa = find("Caixa");
  EXPECT_EQ(caixa.local_scale(), (Vec3{2, 2, 1}));
  EXPECT_NEAR(caixa.get<platform::Image>()->fill_amount(), 0.4f, 1e-6);
  run(0.5);
  EXPECT_NEAR(caixa.local_scale().x, 1.5f, 1e-3);
  run(2);  // the fill starts two seconds after enabling
  EXPECT_NEAR(caixa.get<platform::Image>()->fill_amount(), 0.7f, 1e-3);
}

// Enabling again neither replaces nor joins the run in progress. The first lasts from 0 to 1 s and
// the second from 0.5 to 1.5 s, so at 1.25 s one tween is left and the scale is about 0.75; it
// reaches 1 when the second ends.
TEST_F(TirmTweenTest, EnablingTwiceRunsTwoAnimations) {
  load(R"([{"name": "Pulso", "components": [{"type": "Tirm_Tween_Scale", "escala": {"tipo": 1}}]}])");
  auto& pulso = find("Pulso");
  auto* scale = pulso.get<Tirm_Tween_Scale>();
  run(0.5);
  scale->set_enabled(false);
  scale->set_enabled(true);
  EXPECT_EQ(pulso.local_scale(), (Vec3{0, 0, 0}));
  EXPECT_EQ(platform::tween::tweener().count_on(&pulso), 2u);
  run(0.75);
  EXPECT_EQ(platform::tween::tweener().count_on(&pulso), 1u);
  EXPECT_LT(pulso.local_scale().x, 1);
  run(0.25);
  EXPECT_EQ(pulso.local_scale(), (Vec3{1, 1, 1}));
}

// At 0.5 s the slide is 0.25 s past its wait, so the object is destroyed in mid-run. The run would
// have ended at 1.25 s; stepping on to 2 s shows that no end clip plays and no tween stays
// registered.
TEST_F(TirmTweenTest, DestroyedWidgetEndsItsRunQuietly) {
  sounds->lengths["fim.ogg"] = 1;
  load(R"([{"name": "Barra", "components": [{"type": "Tirm_Tween_Move", "somFinal": "fim.ogg",
           "mover": {"destino": [0, 100, 0], "espera": 0.25, "tempo": 1}}]}])");
  run(0.5);
  find("Barra").destroy();
  run(1.5);
  EXPECT_TRUE(sounds->shots.empty());
  EXPECT_EQ(platform::tween::tweener().count(), 0u);
}

TEST_F(TirmTweenTest, DesignsNameTheRecordFields) {
  // A misspelt key, "destin" for "destino", is an error and is not silently ignored.
  EXPECT_THROW(engine.designs().scene_from_text(
                   "x", R"({"objects": [{"name": "B", "components": [{"type": "Tirm_Tween_Move",
                        "mover": {"destin": [0, 0, 0]}}]}]})", "x.json"),
               platform::DesignError);
  auto scene = engine.designs().scene_from_text(
      "x", R"({"objects": [{"name": "B", "components": [{"type": "Tirm_Tween_Rotate",
           "rotacionar": {"doEstadoAtual": true, "inicio": [1, 2, 3], "destino": [4, 5, 6], "tempo": 2,
                          "espera": 0.5, "numeroLoops": -1, "tipo": 7, "rotatemode": 3}}]}]})",
      "x.json");
  auto* rotate = scene->find("B")->get<Tirm_Tween_Rotate>();
  EXPECT_TRUE(rotate->rotacionar.doEstadoAtual);
  EXPECT_EQ(rotate->rotacionar.destino, (Vec3{4, 5, 6}));
  EXPECT_EQ(rotate->rotacionar.espera, 0.5f);
  EXPECT_EQ(rotate->rotacionar.numeroLoops, -1);
  EXPECT_EQ(rotate->rotacionar.tipo, 7);
  EXPECT_EQ(rotate->rotacionar.rotatemode, 3);
}

}  // namespace
}  // namespace ui::testing
