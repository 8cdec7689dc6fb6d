/*
 * Checks when the tween components play their start, during and end clips, using the fixture's
 * recording player instead of real audio. Clip lengths are filled in before a scene loads, because
 * the during clip is timed from them. Loading enables the components and so starts their runs;
 * stepping the clock then appends to the shared list of shots, which the tests compare by clip and
 * time.
 */
#include <gtest/gtest.h>

#include "platform/host/log.h"
#include "ui/tirm_tween_move.h"
#include "ui/tirm_tween_scale.h"
#include "ui_fixture.h"

namespace ui::testing {
namespace {

// The observer captures this, so the destructor must remove it before log_lines goes away. Only
// lines starting with "Tempo:" are kept, which leaves other engine logging out of the comparisons.
class SoundTest : public UiTest {
 protected:
  SoundTest() {
    observer_ = platform::log::add_observer([this](platform::log::Level, std::string_view line) {
      if (line.starts_with("Tempo:")) log_lines.emplace_back(line);
    });
    sounds->lengths = {{"inicio.ogg", 0.2}, {"durante.ogg", 3}, {"fim.ogg", 0.4}};
  }
  ~SoundTest() override { platform::log::remove_observer(observer_); }

  std::vector<std::string> log_lines;

 private:
  int observer_;
};

// durante.ogg lasts 3 s, so it is due at 1.5 s: nothing after 89 frames, one shot on the 90th. The
// 0.5 s animation is long over by then, and Scale's extra 1 s wait shifts nothing. Move and Scale
// also log the computed delay.
TEST_F(SoundTest, DuringSoundPlaysAtHalfItsLengthWhateverTheAnimation) {
  struct Case {
    const char* component;
    const char* settings;
    bool logs;
  };
  const Case cases[] = {
      {"Tirm_Tween_Move", R"("somDurante": "durante.ogg", "mover": {"tempo": 0.5})", true},
      {"Tirm_Tween_Scale", R"("somDurante": "durante.ogg", "escala": {"tempo": 0.5, "espera": 1})", true},
      {"Tirm_Tween_Color", R"("somDurante": "durante.ogg", "cor": {"tempo": 0.5})", false},
      {"Tirm_Tween_Alpha", R"("alpha": {"somDurante": "durante.ogg", "tempo": 0.5})", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.component);
    sounds->shots.clear();
    log_lines.clear();
    // The clock runs on across the cases, so times are measured from each load.
    double begun = now();
    load(std::string(R"([{"name": "W", "components": [{"type": "Image"}, {"type": ")") + c.component + "\", " +
         c.settings + "}]}]");
    run(1.5 - kStep);
    EXPECT_TRUE(sounds->shots.empty());
    run(kStep);
    // Must stop the test on a mismatch, since the next line indexes the first shot.
    ASSERT_EQ(sounds->clips_played(), std::vector<std::string>{"durante.ogg"});
    EXPECT_NEAR(sounds->shots[0].time - begun, 1.5, 1e-9);
    EXPECT_EQ(log_lines, c.logs ? std::vector<std::string>{"Tempo:======================== 1.5"}
                                : std::vector<std::string>{});
  }
}

// Move plays its start clip once the animation has started, the others before their wait.
TEST_F(SoundTest, StartAndEndClipsFollowTheRun) {
  load(R"([{"name": "M", "components": [{"type": "Tirm_Tween_Move", "somInicio": "inicio.ogg",
           "somFinal": "fim.ogg", "mover": {"espera": 1, "tempo": 0.5}}]},
          {"name": "S", "components": [{"type": "Tirm_Tween_Scale", "somInicio": "inicio.ogg",
           "somFinal": "fim.ogg", "escala": {"espera": 1, "tempo": 0.5}}]}])");
  run(2);
  ASSERT_EQ(sounds->shots.size(), 4u);
  // to_string rounds to six decimals, which hides the tiny error of summing sixty steps of 1/60.
  auto at = [&](std::size_t i) { return sounds->shots[i].clip + "@" + std::to_string(sounds->shots[i].time); };
  EXPECT_EQ(at(0), "inicio.ogg@" + std::to_string(0.0));  // Scale, before its wait
  EXPECT_EQ(at(1), "inicio.ogg@" + std::to_string(1.0));  // Move, as its animation starts
  // Both runs end at 1 + 0.5 = 1.5 s with the same clip, so the order between the two components
  // does not matter here.
  EXPECT_EQ(sounds->shots[2].clip, "fim.ogg");
  EXPECT_NEAR(sounds->shots[2].time, 1.5, 1e-9);
  EXPECT_EQ(sounds->shots[3].clip, "fim.ogg");
}

// With a listener on TerminouAnim the configured end clip stays silent. Each run raises the event
// for itself, so two overlapping runs give two calls.
TEST_F(SoundTest, MoveRaisesItsEventInsteadOfTheEndClip) {
  load(R"([{"name": "M", "components": [{"type": "Tirm_Tween_Move", "somFinal": "fim.ogg",
           "mover": {"tempo": 0.5}}]}])");
  int raised = 0;
  find("M").get<Tirm_Tween_Move>()->TerminouAnim.add_listener([&] { ++raised; });
  find("M").get<Tirm_Tween_Move>()->IniciaTween();
  run(1);
  EXPECT_EQ(raised, 2);  // the run started by loading and the one started here
  EXPECT_TRUE(sounds->shots.empty());
}

TEST_F(SoundTest, FadeNeverPlaysItsEndClip) {
  load(R"([{"name": "A", "components": [{"type": "Image"}, {"type": "Tirm_Tween_Alpha",
           "alpha": {"somInicial": "inicio.ogg", "somFinal": "fim.ogg", "tempo": 0.5}}]}])");
  // The first run starts on enabling, before the start hook: the player exists already.
  EXPECT_EQ(sounds->clips_played(), std::vector<std::string>{"inicio.ogg"});
  // The fade ends at 0.5 s; running on to 1 s would reveal a late end clip.
  run(1);
  EXPECT_EQ(sounds->clips_played(), std::vector<std::string>{"inicio.ogg"});
}

TEST_F(SoundTest, OnlyMembersWithClipsGetAPlayer) {
  load(R"([{"name": "Mudo", "components": [{"type": "Tirm_Tween_Scale"}]},
          {"name": "Som", "components": [{"type": "Tirm_Tween_Scale", "somFinal": "fim.ogg"}]}])");
  // One frame lets the start hooks run, where players are created.
  run(kStep);
  EXPECT_EQ(find("Mudo").get<Tirm_Tween_Scale>()->fonteAudio, nullptr);
  EXPECT_NE(find("Som").get<Tirm_Tween_Scale>()->fonteAudio, nullptr);
  // Counted in the recording player's constructor, so a player created for "Mudo" and then dropped
  // would show up too.
  EXPECT_EQ(sounds->players, 1);
}

}  // namespace
}  // namespace ui::testing
