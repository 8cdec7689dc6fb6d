/*
 * Builds a tree of widgets in the persistent scene and drives a MoviePlayer from the component on
 * its root. start() looks the widgets up by the names build_overlay() gave them, connects the
 * controls and opens the movie. Each update() then pumps the player, closes the overlay if
 * playback has ended or failed, and otherwise passes a new frame to the picture and refreshes the
 * controls. Every way of closing destroys the root object, and on_destroy() releases the back
 * action and the movie.
 */
#include "platform/media/movie_overlay.h"

#include "platform/widgets/back_action.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/engine.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/style.h"

namespace platform::media {
namespace {

constexpr const char* kOverlayName = "__MovieOverlay";
// Below the system alert (10000), above every screen.
constexpr int kOverlayOrder = 9000;
constexpr const char* kPlayText = "▶";
constexpr const char* kPauseText = "❚❚";
constexpr double kSkipSeconds = 10;

Object* overlay_root() {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  // A root already being destroyed does not count, so a movie that replaces another is found while
  // the old overlay is still going away.
  for (auto& r : e->scenes().persistent().roots())
    if (r->name() == kOverlayName && !r->destroying()) return r.get();
  return nullptr;
}

void stretch(Object& o) {
  o.layout().anchor_min = {0, 0};
  o.layout().anchor_max = {1, 1};
  o.layout().size = {0, 0};
}

Button& add_button(Object& parent, const std::string& name, const std::string& text, Vec2 size) {
  Object& o = parent.add_child(name);
  o.layout().size = size;
  o.add<Image>().set_color(style::kRed);
  auto& button = o.add<Button>();
  Object& t = o.add_child("Text");
  stretch(t);
  auto& label = t.add<Label>();
  label.set_text(text);
  label.set_size(style::kTextSize);
  label.set_alignment(HAlign::Center, VAlign::Middle);
  label.set_color(style::kSurface);
  return button;
}

std::unique_ptr<Object> build_overlay(const std::string& path, const MediaOutput& output) {
  auto root = std::make_unique<Object>(kOverlayName);
  stretch(*root);
  root->add<Canvas>().set_sort_order(kOverlayOrder);
  root->add<Image>().set_color(Color::rgb255(0, 0, 0));  // black, and it takes every touch
  Object& frame = root->add_child("Frame");
  stretch(frame);
  // The picture lets touches through; the black image on the root is the one that takes them.
  frame.add<RawImage>().set_raycast_target(false);

  Object& controls = root->add_child("Controls");
  controls.layout().anchor_min = {0, 1};
  controls.layout().anchor_max = {1, 1};
  controls.layout().pivot = {0.5f, 1};
  controls.layout().size = {0, 96};
  controls.add<Image>().set_color(style::kShade);
  // Rewind, play / pause and fast-forward on the left, the seek bar across the rest.
  const std::pair<const char*, const char*> buttons[] = {
      {"Back", "◀◀"}, {"PlayPause", kPauseText}, {"Forward", "▶▶"}};
  // A step of 96 leaves 16 px between buttons 80 px wide, at x = 64, 160 and 256.
  float x = 64;
  for (auto [name, text] : buttons) {
    Object& b = add_button(controls, name, text, {80, 64}).object();
    b.layout().anchor_min = b.layout().anchor_max = {0, 0.5f};
    b.layout().position = {x, 0};
    x += 96;
  }
  Object& seek = controls.add_child("Seek");
  seek.layout().anchor_min = {0, 0.5f};
  seek.layout().anchor_max = {1, 0.5f};
  seek.layout().position = {150, 0};  // from 340 px to 40 px before the right edge
  // The width is relative to the stretched anchors: in a bar 1280 px wide the slider is 1280 - 380
  // = 900 px, from 340 to 1240.
  seek.layout().size = {-380, 40};
  seek.add<Slider>();

  Object& close = add_button(*root, "Close", "✕", {64, 64}).object();
  close.layout().anchor_min = close.layout().anchor_max = {1, 0};
  close.layout().pivot = {1, 0};
  close.layout().position = {-24, 24};

  // The component comes last, when the children that start() looks up by name are in place.
  root->add<MovieOverlay>(path, output);
  return root;
}

}  // namespace

void play_full_screen_movie(const std::string& path, const MediaOutput& output) {
  Engine* e = Engine::current();
  if (!e) return;
  close_full_screen_movie();
  e->scenes().persistent().add_root(build_overlay(path, output));
}

bool full_screen_movie_open() { return overlay_root() != nullptr; }

bool close_full_screen_movie() {
  Object* r = overlay_root();
  if (!r) return false;
  r->destroy();
  return true;
}

MovieOverlay::MovieOverlay(std::string path, const MediaOutput& output) : movie_(output), path_(std::move(path)) {}

void MovieOverlay::start() {
  Object& root = object();
  frame_ = root.child("Frame")->get<RawImage>();
  seek_ = root.find_path("Controls/Seek")->get<Slider>();
  play_pause_text_ = root.find_path("Controls/PlayPause/Text")->get<Label>();
  root.find_path("Controls/PlayPause")->get<Button>()->on_click().add_listener([this] { toggle_pause(); });
  root.find_path("Controls/Back")->get<Button>()->on_click().add_listener([this] { movie_.skip(-kSkipSeconds); });
  root.find_path("Controls/Forward")->get<Button>()->on_click().add_listener([this] { movie_.skip(kSkipSeconds); });
  root.child("Close")->get<Button>()->on_click().add_listener([this] { close(); });
  // The seek happens once, on release, and not for each step of a drag.
  seek_->on_release().add_listener([this] { seek_to_fraction(seek_->normalized()); });
  movie_.open(path_);
  // The back action (Escape) closes the movie, as the device's player does.
  back_action_ = add_back_action([this] {
    // An overlay already on its way out reports false and is not closed again.
    if (object().destroying()) return false;
    close();
    return true;
  });
}

void MovieOverlay::on_destroy() {
  // The action's callback holds this component's pointer, so it must not outlive it.
  remove_back_action(back_action_);
  movie_.close();
}

void MovieOverlay::toggle_pause() {
  movie_.toggle_pause();
  show_state();
}

void MovieOverlay::seek_to_fraction(float fraction) {
  // Without a known length a fraction means nothing and the call is ignored. With 120 s, 0.25
  // seeks to 30 s.
  if (movie_.length() > 0) movie_.seek(std::clamp(fraction, 0.0f, 1.0f) * movie_.length());
}

void MovieOverlay::close() {
  if (!object().destroying()) object().destroy();
}

void MovieOverlay::show_state() {
  bool playing = movie_.playing();
  // The label is written only when the state changes, not on each frame.
  if (play_pause_text_ && playing != was_playing_) play_pause_text_->set_text(playing ? kPauseText : kPlayText);
  was_playing_ = playing;
  // The bar is left alone while the user drags it, or playback would pull it from under the
  // finger. Setting it without notice keeps this refresh from reaching the slider's listeners; 30
  // s of 120 s shows as 0.25.
  if (seek_ && !seek_->dragging() && movie_.length() > 0)
    seek_->set_value_without_notify(static_cast<float>(movie_.time() / movie_.length()));
}

void MovieOverlay::update() {
  // The widget pointers are null until start() has run.
  if (!frame_) return;
  movie_.pump();
  // Checked after the pump, so an end or a failure that it brings in closes the overlay in this
  // same frame, before anything is rendered.
  if (movie_.failed() || movie_.finished()) {
    close();  // like the device's player, it goes away at the end
    return;
  }
  // The frame is rendered at the picture's size on screen, rounded to whole pixels, so it follows
  // a resize. When render_frame() returns false, the picture shown before stays.
  Rect r = frame_->object().screen_rect();
  int width = static_cast<int>(std::lround(r.w)), height = static_cast<int>(std::lround(r.h));
  if (movie_.render_frame(width, height, pixels_)) frame_->set_picture(Picture{width, height, pixels_});
  show_state();
}

}  // namespace platform::media
