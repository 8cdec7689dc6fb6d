// The keyboard side of the input router: text at the focused field, its editing keys, the focus
// walk, Enter and Escape, and the SDL events that carry them.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/back_layer.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/input.h"
#include "platform/widgets/widget.h"

namespace platform {
namespace {

// What the focus walk may stop at: active, interactable fields and buttons that a finger could
// reach, so only the top layer's controls take part.
struct Stop {
  Object* object;
  InputField* field;
  Button* button;
};

bool can_take_keys(const Object& o, InputField* f, Button* b) {
  if (o.destroying() || !o.active_in_hierarchy()) return false;
  if (f) return f->enabled() && f->interactable();
  // A layer's shade closes it on a tap; the keyboard closes it with Escape instead.
  return b && b->enabled() && b->interactable() && !o.get<BackLayer>();
}

// Reading order: rows from the top (centres within half a row count as one row), then left to
// right.
bool reads_before(const Stop& a, const Stop& b) {
  Rect ra = a.object->screen_rect(), rb = b.object->screen_rect();
  float ay = ra.center().y, by = rb.center().y;
  if (std::fabs(ay - by) > std::min(ra.h, rb.h) / 2) return ay < by;
  return ra.x < rb.x;
}

std::vector<Stop> stops(const Engine& engine, const InputRouter& router) {
  std::vector<Stop> out;
  engine.visit_loaded([&](Object& o) {
    auto* f = o.get<InputField>();
    auto* b = f ? nullptr : o.get<Button>();
    if (can_take_keys(o, f, b) && router.reachable(o)) out.push_back({&o, f, b});
  });
  std::stable_sort(out.begin(), out.end(), reads_before);
  return out;
}

std::optional<Key> key_of(const SDL_Keysym& k) {
  bool shift = (k.mod & KMOD_SHIFT) != 0, ctrl = (k.mod & KMOD_CTRL) != 0;
  switch (k.sym) {
    case SDLK_TAB: return shift ? Key::BackTab : Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_v: return ctrl ? std::optional(Key::Paste) : std::nullopt;
    case SDLK_INSERT: return shift ? std::optional(Key::Paste) : std::nullopt;
    case SDLK_PASTE: return Key::Paste;
    default: return std::nullopt;
  }
}

}  // namespace

Button* InputRouter::focused_button() const {
  if (!focused_button_ || !alive(engine_, focused_button_object_, focused_button_)) return nullptr;
  return focused_button_;
}

void InputRouter::focus_button(Button* b) {
  if (Button* old = focused_button(); old && old != b) old->set_focused(false);
  focused_button_ = b;
  focused_button_object_ = b ? &b->object() : nullptr;
  if (b) b->set_focused(true);
}

void InputRouter::text(const std::string& utf8) {
  if (InputField* f = InputField::focused_field()) f->type_text(utf8);
}

void InputRouter::move_focus(bool forward) {
  auto list = stops(engine_, *this);
  if (list.empty()) return;
  InputField* field = InputField::focused_field();
  Button* button = focused_button();
  auto here = std::find_if(list.begin(), list.end(), [&](const Stop& s) {
    return (field && s.field == field) || (button && s.button == button);
  });
  std::size_t n = list.size(), next;
  if (here == list.end()) next = forward ? 0 : n - 1;
  else next = (static_cast<std::size_t>(here - list.begin()) + (forward ? 1 : n - 1)) % n;
  const Stop& s = list[next];
  if (s.field) {
    focus_button(nullptr);
    s.field->focus();
  } else {
    if (field) field->blur();
    focus_button(s.button);
  }
}

// Presses the reachable button marked as the default (or as the back control); the topmost wins
// when layers each have one.
bool InputRouter::press_marked(bool back) {
  Button* found = nullptr;
  engine_.visit_loaded([&](Object& o) {
    auto* b = o.get<Button>();
    if (!b || !(back ? b->is_back() : b->is_default())) return;
    if (can_take_keys(o, nullptr, b) && reachable(o)) found = b;
  });
  if (!found) return false;
  found->click();
  return true;
}

bool InputRouter::edit_focused_field(Key k) {
  InputField* f = InputField::focused_field();
  if (!f) return false;
  switch (k) {
    case Key::Left: f->move_caret(InputField::Caret::Left); return true;
    case Key::Right: f->move_caret(InputField::Caret::Right); return true;
    case Key::Home: f->move_caret(InputField::Caret::Home); return true;
    case Key::End: f->move_caret(InputField::Caret::End); return true;
    case Key::Backspace: f->backspace(); return true;
    case Key::Delete: f->delete_forward(); return true;
    case Key::Paste: {
      char* clip = SDL_HasClipboardText() ? SDL_GetClipboardText() : nullptr;
      if (clip) f->type_text(clip);
      SDL_free(clip);
      return true;
    }
    default: return false;
  }
}

bool InputRouter::key(Key k) {
  switch (k) {
    case Key::Tab:
    case Key::BackTab: move_focus(k == Key::Tab); return true;
    case Key::Enter: {
      // A focused button that a layer has covered since, or that went off, gives up the focus.
      if (Button* b = focused_button()) {
        if (can_take_keys(b->object(), nullptr, b) && reachable(b->object())) {
          b->click();
          return true;
        }
        focus_button(nullptr);
      }
      // Enter ends the edit (the field's end-edit handlers run first) and sends the screen.
      if (InputField* f = InputField::focused_field()) f->blur();
      return press_marked(false);
    }
    case Key::Escape: return offer_back_action() || press_marked(true);
    default: return edit_focused_field(k);
  }
}

bool InputRouter::handle_sdl(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) pointer_down({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      pointer_move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) pointer_up({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEWHEEL: {
      // SDL_GetMouseState() would give window pixels, which miss the list once the window is
      // resized; the motion events before the wheel carry the logical position.
      float amount = static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
      wheel(pointer_at_, amount);
      break;
    }
    case SDL_TEXTINPUT: text(e.text.text); break;
    case SDL_KEYDOWN:
      if (auto k = key_of(e.key.keysym)) key(*k);
      break;
    case SDL_WINDOWEVENT: invalidate_screen(); break;
    default: break;
  }
  return false;
}

}  // namespace platform
