/*
 * Drives animations frame by frame on a stepped clock and compares the animated properties with
 * values worked out by hand. A test starts animations on an object, run advances the engine by
 * whole frames, and tweener(), which lives outside the fixture, tells what is still running.
 * Completion callbacks capture locals by reference, so an animation must finish, be killed or be
 * dropped before those locals go away.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include "platform/scene/design_loader.h"
#include "platform/scene/engine.h"
#include "platform/widgets/widgets.h"

namespace platform::tween {
namespace {

constexpr double kStep = 1.0 / 60;

class TweenTest : public testing::Test {
 protected:
  TweenTest() : engine({"", Clock::Mode::Stepped, kStep}) { register_widgets(engine.registry()); }

  Object& add_object(const std::string& name) {
    return engine.scenes().persistent().add_root(std::make_unique<Object>(name));
  }
  // Adding 0.5 rounds to the nearest frame: 0.25 s is 15 frames even if the quotient comes out as
  // 14.999. Zero seconds runs no frame.
  void run(double seconds) { engine.run_frames(static_cast<int>(seconds / kStep + 0.5)); }

  Engine engine;
};

// A straight curve makes the value proportional to the elapsed time, so expected midpoints can be
// worked out directly.
Settings linear(float duration) {
  Settings s;
  s.duration = duration;
  s.curve = kLinear;
  return s;
}

TEST_F(TweenTest, ReachesTheEndExactlyAfterTheDuration) {
  Object& o = add_object("Painel");
  o.set_anchored_position({0, 0});
  bool done = false;
  Settings s = linear(1);
  s.on_complete = [&] { done = true; };
  move_local(o, {100, -50, 0}, s);
  run(0.5);
  EXPECT_NEAR(o.anchored_position().x, 50, 1e-3);
  EXPECT_FALSE(done);
  run(0.5);
  EXPECT_EQ(o.anchored_position(), (Vec2{100, -50}));
  EXPECT_TRUE(done);
  EXPECT_EQ(tweener().count(), 0u);
}

struct LoopCase {
  LoopKind kind;
  float at_one_and_a_half, at_one_and_a_quarter, at_end;
};

TEST_F(TweenTest, LoopKindsRepeatReverseOrAccumulate) {
  // From 0 to 10 in two passes of one second. At 1.25 s Restart is a quarter into a new pass
  // (2.5), Yoyo a quarter of the way back (7.5), and Incremental builds on the first pass (10 +
  // 2.5). At 2 s they rest at 10, 0 and 20.
  const LoopCase cases[] = {
      {LoopKind::Restart, 5, 2.5f, 10},
      {LoopKind::Yoyo, 5, 7.5f, 0},
      {LoopKind::Incremental, 15, 12.5f, 20},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Object& o = add_object("Item");
    o.set_anchored_position({0, 0});
    Settings s = linear(1);
    s.loops = 2;
    s.loop_kind = c.kind;
    int completions = 0;
    s.on_complete = [&] { ++completions; };
    move_local(o, {10, 0, 0}, s);
    run(1.25);
    EXPECT_NEAR(o.anchored_position().x, c.at_one_and_a_quarter, 1e-3);
    run(0.25);
    EXPECT_NEAR(o.anchored_position().x, c.at_one_and_a_half, 1e-3);
    run(0.5);
    EXPECT_NEAR(o.anchored_position().x, c.at_end, 1e-3);
    EXPECT_EQ(completions, 1);
    run(1);
    EXPECT_EQ(completions, 1);
    o.destroy();
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Object& o = add_object("Roda");
  Settings s = linear(0.5f);
  s.loops = -1;
  bool done = false;
  s.on_complete = [&] { done = true; };
  auto id = rotate(o, {0, 0, 360}, RotateMode::Full, s);
  // 10.25 s is 20.5 passes of half a second, so the object is halfway through a turn, at 180.
  run(10.25);
  EXPECT_FALSE(done);
  EXPECT_TRUE(tweener().running(id));
  EXPECT_NEAR(o.local_rotation().z, 180, 1e-2);
  tweener().kill(id);
  EXPECT_FALSE(tweener().running(id));
}

TEST_F(TweenTest, DelayHoldsTheStartAndReadsTheStartValueWhenItEnds) {
  Object& o = add_object("Caixa");
  o.set_local_scale({1, 1, 1});
  Settings s = linear(1);
  s.delay = 0.5f;
  scale(o, {3, 3, 3}, s);
  run(0.25);
  EXPECT_EQ(o.local_scale(), (Vec3{1, 1, 1}));
  o.set_local_scale({2, 2, 2});  // changed during the delay: the animation starts from here
  run(0.25 + 0.5);
  // Half of the duration has passed since the delay ended: 2 + 0.5 * (3 - 2) = 2.5. A start value
  // read when scale was called would give 2.
  EXPECT_NEAR(o.local_scale().x, 2.5f, 1e-3);
  run(0.5);
  EXPECT_EQ(o.local_scale(), (Vec3{3, 3, 3}));
}

TEST_F(TweenTest, ScaledTimeStopsWithTheTimeScaleAndRealTimeDoesNot) {
  Object& scaled = add_object("Scaled");
  Object& real = add_object("Real");
  move_local(scaled, {10, 0, 0}, linear(1));
  Settings r = linear(1);
  r.real_time = true;
  move_local(real, {10, 0, 0}, r);
  // Set before the first frame, so the scaled animation has not moved at all and can be compared
  // with exactly 0.
  engine.clock().set_time_scale(0);
  run(0.5);
  EXPECT_EQ(scaled.anchored_position().x, 0);
  EXPECT_NEAR(real.anchored_position().x, 5, 1e-3);
  engine.clock().set_time_scale(1);
  run(1);
  EXPECT_EQ(scaled.anchored_position().x, 10);
}

TEST_F(TweenTest, CompletionRunsOnceAfterAllPasses) {
  Object& o = add_object("Barra");
  int completions = 0;
  double completed_at = -1;
  Settings s = linear(0.5f);
  s.loops = 3;
  s.on_complete = [&] {
    ++completions;
    completed_at = engine.clock().time();
  };
  double started = engine.clock().time();
  size(o, {300, 20}, s);
  run(3);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(completed_at - started, 1.5, 1e-6);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
  Object& o = add_object("Painel");
  bool done = false;
  Settings s = linear(5);
  s.on_complete = [&] { done = true; };
  auto id = move_local(o, {40, 0, 0}, s);
  run(1);
  // After 1 of 5 seconds x is about 8. No frame runs afterwards, so the jump to 40 and the
  // callback must both happen within this call.
  tweener().kill(id, platform::tween::Tweener::Ending::Complete);
  EXPECT_EQ(o.anchored_position().x, 40);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, CallbackMayStartTheNextAnimation) {
  Object& o = add_object("Painel");
  Settings first = linear(0.5f);
  // Starts an animation from inside the completion of another. The 10 checked below shows that the
  // new one does not move the object in the frame that started it.
  first.on_complete = [&] { move_local(o, {0, 0, 0}, linear(0.5f)); };
  move_local(o, {10, 0, 0}, first);
  run(0.5);
  EXPECT_EQ(o.anchored_position().x, 10);
  run(0.5);
  EXPECT_EQ(o.anchored_position().x, 0);
}

// The destroyed objects must never be touched again (AddressSanitizer watches this test).
TEST_F(TweenTest, AnimationsOfDestroyedObjectsAreDropped) {
  struct Moment {
    const char* name;
    double destroy_after;  // seconds after the start
  };
  for (Moment m : {Moment{"before any frame", 0}, Moment{"while running", 0.25}}) {
    SCOPED_TRACE(m.name);
    Object& parent = add_object("Pai");
    Object& child = parent.add_child("Filho");
    auto& image = child.add<Image>();
    bool called = false;
    Settings s = linear(1);
    s.on_complete = [&] { called = true; };
    fill(image, 0, s);
    color(image, {0, 0, 1, 1}, s);
    move_world(child, {5, 5, 0}, s);
    run(m.destroy_after);
    // Destroying the parent takes the child and its image, the real targets, with it. The 1.5 s
    // that follow outlast the animations, so a survivor would have called back.
    parent.destroy();
    run(1.5);
    EXPECT_FALSE(called);
    EXPECT_EQ(tweener().count(), 0u);
  }
}

TEST_F(TweenTest, AnimationsOfAnUnloadedSceneAreDropped) {
  // Builds the same design for any name, so the second scene has a Tela too; the animation belongs
  // to the first scene's object, not to the name.
  engine.scenes().set_builder([this](const std::string& name, int) {
    return engine.designs().scene_from_text(
        name, R"({"objects": [{"name": "Tela", "components": [{"type": "Image"}]}]})", name + ".json");
  });
  engine.scenes().load("primeira");
  engine.settle();
  Object* tela = engine.find("Tela");
  ASSERT_NE(tela, nullptr);
  fade(*tela->get<Image>(), 0, linear(1));
  run(0.25);
  engine.scenes().load("segunda");
  run(1);
  EXPECT_EQ(tweener().count(), 0u);
}

TEST_F(TweenTest, RotationModesChooseThePath) {
  struct Case {
    RotateMode mode;
    float halfway, end;
  };
  // The start is 350 and the argument 20. Shortest turns by +30, so halfway is 365, which is 5.
  // Full goes straight from 350 to 20, with (350 + 20) / 2 = 185 halfway. The two Add modes take
  // 20 as an amount: 360 halfway, 370 at the end.
  const Case cases[] = {
      {RotateMode::Shortest, 5, 20},   // 350 -> 20 the short way, through 360
      {RotateMode::Full, 185, 20},     // down through 180
      {RotateMode::AddWorld, 360, 370},
      {RotateMode::AddLocal, 360, 370},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Object& o = add_object("Seta");
    o.set_local_rotation({0, 0, 350});
    rotate(o, {0, 0, 20}, c.mode, linear(1));
    run(0.5);
    float z = o.local_rotation().z;
    // Folds equal angles together, so 5 and 365 both give 5; adding 360 first does the same for
    // -355. The end is compared unfolded and must read 20 itself.
    if (c.mode == RotateMode::Shortest) z = std::fmod(z + 360, 360.f);
    if (c.mode == RotateMode::Shortest && z > 180) z -= 360;
    EXPECT_NEAR(z, c.halfway, 1e-2);
    run(0.5);
    EXPECT_NEAR(o.local_rotation().z, c.end, 1e-3);
    o.destroy();
  }
}

TEST_F(TweenTest, WidgetAndRectPropertiesReachTheirEnds) {
  Object& o = add_object("Widget");
  auto& image = o.add<Image>();
  auto& slider = o.add<Slider>();
  auto& label = o.add<Label>();
  slider.set_range(0, 10);
  image.set_fill_amount(0);
  o.set_size({100, 100});
  // Colour and fade are separate properties of one image: at the end color keeps alpha 1 while
  // fade_alpha is 0.
  color(image, {0, 0, 1, 1}, linear(1));
  fill(image, 1, linear(1));
  fade(image, 0, linear(1));
  size(o, {200, 50}, linear(1));
  scale(o, {2, 2, 1}, linear(1));
  slider_value(slider, 10, linear(1));
  text(label, "Olá, <b>mundo</b>", linear(1));
  run(0.25);
  EXPECT_NEAR(slider.value(), 2.5f, 1e-3);  // no snapping to whole numbers
  EXPECT_EQ(label.text(), "Ol");            // 2 of 10 characters, "á" whole or not at all
  run(0.25);
  EXPECT_NEAR(image.fill_amount(), 0.5f, 1e-3);
  EXPECT_NEAR(image.color().r, 0.5f, 1e-3);
  EXPECT_NEAR(image.fade_alpha(), 0.5f, 1e-3);
  EXPECT_NEAR(o.size().x, 150, 1e-2);
  run(0.5);
  EXPECT_EQ(image.color(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(image.fill_amount(), 1);
  EXPECT_EQ(image.fade_alpha(), 0);
  EXPECT_EQ(o.size(), (Vec2{200, 50}));
  EXPECT_EQ(o.local_scale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(slider.value(), 10);
  EXPECT_EQ(label.text(), "Olá, <b>mundo</b>");
}

TEST_F(TweenTest, VolumeOfAnyPlayer) {
  // No base class is needed, just volume() and set_volume(float). Halfway the value is 1 + 0.5 *
  // (0.2 - 1) = 0.6.
  struct Player {
    float v = 1;
    float volume() const { return v; }
    void set_volume(float x) { v = x; }
  } player;
  volume(player, 0.2f, linear(1));
  run(0.5);
  EXPECT_NEAR(player.v, 0.6f, 1e-3);
  run(0.5);
  EXPECT_NEAR(player.v, 0.2f, 1e-6);
}

TEST_F(TweenTest, EasingShapesTheProgress) {
  Object& o = add_object("Painel");
  Settings s;
  s.duration = 1;
  s.curve = 5;  // in-quad
  move_local(o, {100, 0, 0}, s);
  run(0.5);
  // In-quad squares the progress: 0.5 * 0.5 = 0.25, a quarter of the way to 100.
  EXPECT_NEAR(o.anchored_position().x, 25, 1e-2);
}

}  // namespace
}  // namespace platform::tween
