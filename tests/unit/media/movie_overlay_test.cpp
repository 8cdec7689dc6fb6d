// The full-screen movie overlay over a live scene: it draws the movie's frames over the whole
// screen and takes every touch; its controls pause, seek, skip and close; it outlives a scene
// load, and it goes away by itself when the movie ends.

#include <set>

#include "platform/media/movie_overlay.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "unit/media/media_fixture.h"
#include "unit/widgets/widget_fixture.h"

namespace {

using media_test::pump_until;
using platform::media::MovieOverlay;
using widget_test::g_calls;

// Parsing leaves untimed false, so it has to be set by hand afterwards.
platform::media::MediaOutput untimed_null() {
  auto output = platform::media::MediaOutput::parse("null");
  output.untimed = true;
  return output;
}

// Packs red, green and blue into one number per pixel and counts the different ones; alpha is left
// out, so it cannot add colours.
int distinct_colours(const platform::Picture& p) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    colours.insert(std::uint32_t(p.rgba[i]) << 16 | std::uint32_t(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
  return static_cast<int>(colours.size());
}

// Tela holds a button stretched over the whole screen, so a tap that gets past the overlay shows
// up in g_calls as "tap Fundo". Outra has the counter but no button.
class MovieOverlayTest : public widget_test::WidgetFixture {
 protected:
  void SetUp() override {
    // The skip returns from SetUp, so neither scene is written nor the engine started.
    SKIP_WITHOUT_FFMPEG();
    const std::string button = R"({"name": "Fundo", "rect": {"anchor": "stretch"},
        "components": [{"type": "Button", "onClick": {"call": "Counter.tap", "arg": "Fundo"}}]})";
    scene("Tela", std::string(R"({"objects": [)") + widget_test::kCounterObject + "," + button + "]}");
    scene("Outra", std::string(R"({"objects": [)") + widget_test::kCounterObject + "]}");
    start_with_input();
    load("Tela");
  }

  // Looked up afresh on each call and dereferenced unchecked, so call it only while the movie is
  // open.
  MovieOverlay& overlay() { return *find("__MovieOverlay").get<MovieOverlay>(); }
  const platform::Picture& frame() {
    return find("__MovieOverlay/Frame").get<platform::RawImage>()->texture()->picture();
  }
  // Here a step is one engine frame, which lets the overlay advance as it would on screen.
  bool frames_until(const std::function<bool()>& done) {
    return pump_until([&] { engine().frame(); }, done);
  }
  void tap_object(const std::string& path) { tap(centre_of(path)); }

  media_test::MediaFolder folder;
};

TEST_F(MovieOverlayTest, DrawsTheMovieFullScreenAndItsControlsPauseSeekSkipAndClose) {
  platform::media::play_full_screen_movie(folder.video_mp4(), untimed_null());
  // The texture may still be missing in the first frames, hence the null check; more than ten
  // colours tells the test pattern from a blank picture.
  ASSERT_TRUE(frames_until([&] {
    auto* raw = find("__MovieOverlay/Frame").get<platform::RawImage>();
    return raw->texture() && distinct_colours(raw->texture()->picture()) > 10;
  }));
  // The movie itself is 160 x 120, so this is the size of the screen and not of the source.
  EXPECT_EQ(frame().width, 1280);
  EXPECT_EQ(frame().height, 720);

  tap({640, 300});  // on the movie: the screen below gets nothing
  EXPECT_TRUE(g_calls.empty());

  ASSERT_TRUE(overlay().movie().playing());
  tap_object("__MovieOverlay/Controls/PlayPause");
  EXPECT_FALSE(overlay().movie().playing());
  EXPECT_EQ(find("__MovieOverlay/Controls/PlayPause/Text").get<platform::Label>()->text(), "▶");

  // A tap three quarters along the seek bar: 1.5 s of the 2 s movie.
  platform::Rect bar = find("__MovieOverlay/Controls/Seek").screen_rect();
  // The movie is paused by now, so its time can reach 1.5 s only through the seek, which may take
  // some frames to land.
  tap({bar.x + bar.w * 0.75f, bar.y + bar.h / 2});
  EXPECT_TRUE(frames_until([&] { return std::abs(overlay().movie().time() - 1.5) < 0.1; }))
      << overlay().movie().time();
  // From 1.5 s, ten seconds back would be -8.5 s; the time stops at 0 instead.
  tap_object("__MovieOverlay/Controls/Back");  // ten seconds back: the start
  EXPECT_TRUE(frames_until([&] { return overlay().movie().time() < 0.1; })) << overlay().movie().time();

  // The overlay has to be found again after the load, since the objects of Tela are replaced by
  // those of Outra.
  load("Outra");
  ASSERT_TRUE(platform::media::full_screen_movie_open());
  tap_object("__MovieOverlay/Close");
  EXPECT_FALSE(platform::media::full_screen_movie_open());
  tap({640, 300});
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(MovieOverlayTest, ClosesByItselfAtTheEndOrWhenTheFileIsMissing) {
  for (const std::string& path : {folder.video_mp4(), folder.file("missing.mp4")}) {
    SCOPED_TRACE(path);
    platform::media::play_full_screen_movie(path, untimed_null());
    // Even the missing file leaves the overlay open at this point; it closes in the frames that
    // follow.
    engine().settle();
    EXPECT_TRUE(platform::media::full_screen_movie_open());
    EXPECT_TRUE(frames_until([] { return !platform::media::full_screen_movie_open(); }));
  }
  tap({640, 300});
  // Exactly one call: with both movies gone, the tap reaches the button below again.
  EXPECT_EQ(g_calls, std::vector<std::string>{"tap Fundo"});
}

TEST_F(MovieOverlayTest, TheBackActionClosesItAfterTheAlert) {
  platform::media::play_full_screen_movie(folder.video_mp4(), untimed_null());
  engine().frame();
  platform::show_alert("Aviso");
  engine().settle();
  // Each call closes one thing and returns true; the last one finds nothing open and returns
  // false. Settling between them lets each closing take effect before the next.
  EXPECT_TRUE(platform::offer_back_action());  // the alert first
  engine().settle();
  EXPECT_TRUE(platform::media::full_screen_movie_open());
  EXPECT_TRUE(platform::offer_back_action());  // then the movie
  engine().settle();
  EXPECT_FALSE(platform::media::full_screen_movie_open());
  EXPECT_FALSE(platform::offer_back_action());
}

}  // namespace
