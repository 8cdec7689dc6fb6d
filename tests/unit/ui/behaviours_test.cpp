/*
 * Drives the sprite animation, the panel and menu toggles, the start-up sprite swap and the
 * one-call tweens through scenes written as JSON. Time moves only when run() steps the engine, at
 * 60 frames a second, so a check between two runs sees one exact frame. SpriteTest loads its
 * widget hidden, hands over the frames and the end listener, and leaves activation to each test,
 * because activation starts the sequence. The later tests use the plain fixture and read the
 * widgets back after clicks or steps.
 */
#include <gtest/gtest.h>

#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "ui/animacoes_sprite.h"
#include "ui/tirm_tween.h"
#include "ui_fixture.h"

namespace ui::testing {
namespace {

using platform::TextureRef;

class SpriteTest : public UiTest {
 protected:
  // Loads a hidden widget with three frames A, B, C; shows it at time 0 of the returned clock.
  AnimacoesSprite& sprite(bool loop) {
    load(std::string(R"([{"name": "Anim", "active": false, "components": [{"type": "RawImage"},
           {"type": "AnimacoesSprite", "TempoAnimacao": 0.5, "Loop": )") +
         (loop ? "true" : "false") + "}]}]");
    // The object is still inactive here, so frames and listener are in place before the sequence
    // can begin.
    auto& s = *find("Anim").get<AnimacoesSprite>();
    s.set_frames({a, b, c});
    s.TerminouAnimacao.add_listener([this] { ended_at = now(); });
    return s;
  }
  TextureRef shown() { return find("Anim").get<platform::RawImage>()->texture(); }
  // The frame names shown at each of the next `count` half-seconds.
  std::string frames(int count) {
    // Textures are compared by pointer; '-' stands for no texture or an unknown one.
    std::string out;
    for (int i = 0; i < count; ++i) {
      run(0.5);
      TextureRef t = shown();
      out += t == a ? 'A' : t == b ? 'B' : t == c ? 'C' : '-';
    }
    return out;
  }

  TextureRef a = std::make_shared<platform::Texture>(), b = std::make_shared<platform::Texture>(),
             c = std::make_shared<platform::Texture>();
  // Engine time is not negative, so -1 means the end event has not been raised.
  double ended_at = -1;
};

// The first frame appears only after one full interval: nothing after 29 steps, A on the 30th.
// Wrapping shows A once at the end of a pass and again as the next begins, hence A, then BCA ABCA
// A at half-second intervals, with no end event.
TEST_F(SpriteTest, LoopShowsTheFirstFrameTwiceAtEachWrap) {
  sprite(true);
  find("Anim").set_active(true);
  run(0.5 - kStep);
  EXPECT_EQ(shown(), nullptr);
  run(kStep);
  EXPECT_EQ(shown(), a);
  EXPECT_EQ(frames(8), "BCAABCAA");
  EXPECT_EQ(ended_at, -1);
}

// Four intervals of 0.5 s show A, B, C and A again, so the event comes 2 s after activation; the
// fifth sample finds A still there and no task left running.
TEST_F(SpriteTest, WithoutLoopItStopsOnTheFirstFrameAndRaisesItsEvent) {
  sprite(false);
  double shown_at = now();
  find("Anim").set_active(true);
  EXPECT_EQ(frames(5), "ABCAA");
  EXPECT_NEAR(ended_at - shown_at, 2, 1e-9);
  EXPECT_EQ(find("Anim").get<AnimacoesSprite>()->running_tasks(), 0u);
}

// contador is 2 once A and B have been shown, and three hidden seconds leave it so. Reactivating
// waits one interval and goes on with C instead of restarting at A.
TEST_F(SpriteTest, HidingKeepsTheReachedFrame) {
  auto& s = sprite(true);
  find("Anim").set_active(true);
  EXPECT_EQ(frames(2), "AB");
  find("Anim").set_active(false);
  run(3);
  EXPECT_EQ(s.contador, 2);
  find("Anim").set_active(true);
  EXPECT_EQ(frames(2), "CA");
}

TEST_F(SpriteTest, EmptySequenceShowsNothingAndEnds) {
  auto& s = sprite(false);
  s.set_frames({});
  find("Anim").set_active(true);
  run(1);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_NEAR(ended_at, 0.5, 1e-9);
}

using BehavioursTest = UiTest;

// The buttons reach components on another object by "Component.Method"; "@Painel" passes an object
// as the argument, while ControleMenu takes its target from its own Menu field. Each click flips
// the current state, so the hidden panel opens first and the visible menu closes first.
TEST_F(BehavioursTest, PanelAndMenuToggles) {
  load(R"([{"name": "Controle", "components": [{"type": "AbreFechaPainel"},
                                                {"type": "ControleMenu", "Menu": "Menu"}]},
          {"name": "Painel", "active": false},
          {"name": "Menu"},
          {"name": "Clocou", "components": [{"type": "Button",
            "onClick": {"call": "AbreFechaPainel.Clocou", "arg": "@Painel"}}]},
          {"name": "AbreMenu", "components": [{"type": "Button", "onClick": "ControleMenu.AbreMenu"}]}])");
  auto click = [&](const char* name) { find(name).get<platform::Button>()->click(); };
  click("Clocou");
  EXPECT_TRUE(find("Painel").active_self());
  click("Clocou");
  EXPECT_FALSE(find("Painel").active_self());
  click("AbreMenu");
  EXPECT_FALSE(find("Menu").active_self());
  click("AbreMenu");
  EXPECT_TRUE(find("Menu").active_self());
}

TEST_F(BehavioursTest, ButtonGetsItsSpriteWhenTheScreenStarts) {
  load(R"([{"name": "botao", "components": [{"type": "Image", "sprite": "images/antes.png"}, {"type": "Button"}]},
          {"name": "Tela", "components": [{"type": "aaa", "botao": "botao", "meusprite": "images/depois.png"}]}])");
  run(kStep);
  EXPECT_EQ(find("botao").get<platform::Image>()->sprite(), "images/depois.png");
}

TEST_F(BehavioursTest, OneCallAnimations) {
  load(R"([{"name": "W", "components": [{"type": "Image"}, {"type": "Label"},
                                         {"type": "Slider", "min": 0, "max": 10}]}])");
  auto& w = find("W");
  auto& tween = Tirm_Tween_Class::Tirm_Tween::Instance();
  auto* slider = w.get<platform::Slider>();
  auto* image = w.get<platform::Image>();
  tween.SetSliderValue(*slider, 2, 4, 1);
  tween.SetImageFillAmount(*image, 0.2f, 0.8f, 1);
  tween.SetImageColor(*image, {1, 0, 0, 1}, 0.5f, 2, 1, 1);  // linear, there and back
  tween.SetTextValue(*w.get<platform::Label>(), "Lição", 1);
  tween.SetTargetTransform(w, {100, 200, 0}, {0, 0, 45}, {2, 2, 1}, 1, 0);
  tween.SetSizeDelta(w, {300, 40}, 1);
  EXPECT_EQ(slider->value(), 2);
  EXPECT_EQ(image->fill_amount(), 0.2f);
  run(0.5);
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so 2 + 0.75 * (4 - 2) = 3.5.
  EXPECT_NEAR(slider->value(), 3.5f, 1e-3);  // default out-quad: 3/4 of the way, not snapped
  EXPECT_EQ(image->color(), (platform::Color{1, 0, 0, 1}));
  run(0.5);
  EXPECT_EQ(slider->value(), 4);
  EXPECT_EQ(image->fill_amount(), 0.8f);
  EXPECT_EQ(image->color(), (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(w.get<platform::Label>()->text(), "Lição");
  EXPECT_NEAR(w.world_position().x, 100, 1e-3);
  EXPECT_NEAR(w.world_position().y, 200, 1e-3);
  EXPECT_NEAR(w.local_rotation().z, 45, 1e-3);
  EXPECT_EQ(w.local_scale(), (platform::Vec3{2, 2, 1}));
  EXPECT_EQ(w.size(), (platform::Vec2{300, 40}));

  struct {
    float v = 1;
    float volume() const { return v; }
    void set_volume(float x) { v = x; }
  } player;
  // Any type with volume() and set_volume() will do. The player lives on the stack, so the run(1)
  // below must finish the tween before the test returns.
  tween.SetAudioVolume(player, 0, 1);
  run(1);
  EXPECT_EQ(player.v, 0);
  tween.SetImageFade(*image, 0, 1);
  run(1);
  // This fade changes the alpha of the image's colour.
  EXPECT_EQ(image->color().a, 0);
}

}  // namespace
}  // namespace ui::testing
