/*
 * Plays a text script against the running engine, one step call a frame. step first finishes what
 * the last line left open, then hands lines to run_line until one has to wait, so lines that need
 * no waiting share a frame. A line that waits records what it waits for in waiting_, wait_name_,
 * wait_value_, deadline_ or touches_, and later steps poll that state. Taps, keys and text go in
 * through the input router. fail is the one way to end with an error: it stores the message and
 * sets finished_, after which step does nothing.
 */
#include "app/script_driver.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/log.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "platform/widgets/renderer.h"
#include "platform/widgets/widgets.h"

namespace app {

using platform::Object;

namespace {

constexpr double kDefaultTimeout = 10;
// A double tap's second press follows the first as a quick finger's does.
constexpr double kDoubleTapGap = 0.08;

struct NamedKey {
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
};

constexpr NamedKey kKeys[] = {
    {"Tab", SDLK_TAB, KMOD_NONE},       {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT},
    {"Enter", SDLK_RETURN, KMOD_NONE},  {"Escape", SDLK_ESCAPE, KMOD_NONE},
    {"Left", SDLK_LEFT, KMOD_NONE},     {"Right", SDLK_RIGHT, KMOD_NONE},
    {"Home", SDLK_HOME, KMOD_NONE},     {"End", SDLK_END, KMOD_NONE},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE}, {"Delete", SDLK_DELETE, KMOD_NONE},
    {"Ctrl+V", SDLK_v, KMOD_LCTRL},
};

// The kind that says what the object is for: its control (a button over its image), else its
// first widget.
const char* widget_kind(const Object& o) {
  const char* first = "";
  for (auto& c : o.components())
    if (auto* w = dynamic_cast<platform::Widget*>(c.get())) {
      // A widget that takes the pointer ends the search at once, whatever its place; the first
      // other widget is kept only as a fallback.
      if (w->wants_pointer()) return c->type();
      if (!*first) first = c->type();
    }
  return first;
}

// A password field's text as the screen shows it, one "*" a character: the tree and failure
// messages reach the console and the log, where a password never goes.
std::string masked(const std::string& text) {
  std::size_t chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts
  // once: "café" is five bytes and gives four stars.
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return std::string(chars, '*');
}

bool is_password_field(const Object& o) {
  auto* f = o.get<platform::InputField>();
  return f && f->password();
}

// Looks at the object's own components only, so dump prints a label's text at the label and not
// again at its parent.
std::string object_text(const Object& o) {
  if (auto* f = o.get<platform::InputField>()) return f->password() ? masked(f->text()) : f->text();
  if (auto* l = o.get<platform::Label>()) return l->text();
  return {};
}

// Also searches the children, so a button can be known by the label inside it. A password field's
// text comes back unmasked, because callers compare it with the script's text.
std::string label_of(Object& o) {
  if (auto* f = o.get<platform::InputField>()) return f->text();
  if (auto* l = o.get_in_children<platform::Label>()) return l->text();
  return {};
}

void dump(const Object& o, int depth, std::ostringstream& out) {
  if (o.destroying()) return;
  out << std::string(depth * 2, ' ') << o.name();
  if (!o.tag().empty()) out << " [" << o.tag() << "]";
  out << (o.active_self() ? " active" : " inactive");
  if (const char* kind = widget_kind(o); *kind) out << " " << kind;
  std::string text = object_text(o);
  if (!text.empty()) out << " \"" << text << "\"";
  out << "\n";
  for (auto& c : o.children()) dump(*c, depth + 1, out);
}

bool is_within(const Object* inner, const Object* outer) {
  for (const Object* o = inner; o; o = o->parent())
    if (o == outer) return true;
  return false;
}

}  // namespace

ScriptDriver::ScriptDriver(Context context, std::vector<std::string> lines)
    : ctx_(std::move(context)), lines_(std::move(lines)) {}

// A word that opens a quote, and the line ends before it closes (split_arguments' reading).
bool ScriptDriver::quote_left_open(const std::string& line) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  for (std::size_t i = 0; i < line.size();) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      // A quote counts only at the start of a word: tap "Meu Livro without its end is open, while
      // tap a"b is not.
      if (close == std::string::npos) return true;
      i = close + 1;
    } else {
      while (i < line.size() && !blank(line[i])) ++i;
    }
  }
  return false;
}

// An empty script and a failure both return an empty list, so the caller has to look at error,
// which is written only on failure.
std::vector<std::string> ScriptDriver::read_lines(const std::string& path, std::string& error) {
  std::ifstream in(path);
  // On Linux a stream can open a directory without an error, so that case is tested apart.
  if (!in || std::filesystem::is_directory(path)) {
    error = "cannot read the script " + path;
    return {};
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (quote_left_open(line)) {
      error = path + ": line " + std::to_string(lines.size() + 1) + ": a quote is not closed";
      return {};
    }
    // Blank and comment lines are kept too, so that an index plus one stays the line number used
    // in messages.
    lines.push_back(line);
  }
  return lines;
}

// Splits at blanks, and a quoted part is one word without its quotes: tap "Meu Livro" gives tap
// and Meu Livro. A pair of empty quotes gives an empty word, and a quote inside quotes cannot be
// escaped.
std::vector<std::string> ScriptDriver::split_arguments(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) word += line[i];
      ++i;
    } else {
      for (; i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r'; ++i) word += line[i];
    }
    out.push_back(word);
  }
  return out;
}

double ScriptDriver::now() const { return ctx_.engine.clock().real_time(); }

bool ScriptDriver::fail(const std::string& what) {
  failure_ = "line " + std::to_string(current_line_ + 1) + ": " + what;
  // The whole text goes to standard error; the log gets the line and its command only, since a
  // failure may quote a stored value (a password hash) that the log must never carry.
  auto words = current_line_ < lines_.size() ? split_arguments(lines_[current_line_]) : std::vector<std::string>{};
  platform::log::error("SCRIPT ::: line " + std::to_string(current_line_ + 1) + " failed (" +
                       (words.empty() ? std::string() : words[0]) + ")");
  if (ctx_.renderer) {
    ctx_.renderer->draw_frame(ctx_.engine);
    std::string file = screenshot_path("failure-line-" + std::to_string(current_line_ + 1) + ".png");
    ctx_.renderer->save_png(file);
  }
  finished_ = true;
  return false;
}

std::string ScriptDriver::screenshot_path(const std::string& file) const {
  if (file.empty() || file[0] == '/' || ctx_.screenshot_dir.empty()) return file;
  return ctx_.screenshot_dir + "/" + file;
}

Object* ScriptDriver::find_object(const std::string& name) const {
  Object* o = ctx_.engine.find(name);
  // An object already being destroyed counts as missing, so no line acts on it.
  return o && !o->destroying() ? o : nullptr;
}

bool ScriptDriver::scene_loaded(const std::string& name) const {
  for (auto* s : ctx_.engine.scenes().loaded())
    if (s->name() == name) return true;
  return false;
}

// Absence shows only in present, since a stored empty value returns empty text too; without a
// preference store each key is absent.
std::string ScriptDriver::pref_text(const std::string& key, bool& present) const {
  present = false;
  if (!ctx_.prefs) return {};
  for (auto& e : ctx_.prefs->entries())
    if (e.key == key) {
      present = true;
      return e.value;
    }
  return {};
}

bool ScriptDriver::pref_matches(const std::string& key, const std::string& value) const {
  bool present;
  std::string v = pref_text(key, present);
  if (v == value) return true;
  char* end1 = nullptr;
  char* end2 = nullptr;
  double a = std::strtod(v.c_str(), &end1), b = std::strtod(value.c_str(), &end2);
  // Numbers match by value when both texts parse to their very end: "1.50" equals "1.5", but
  // "1.5s" can match only as text. The empty checks are needed because strtod also stops at the
  // end of an empty text.
  return present && !v.empty() && !value.empty() && *end1 == 0 && *end2 == 0 && std::fabs(a - b) < 1e-6;
}

bool ScriptDriver::step() {
  if (finished_) return false;
  // Finish what the previous line started.
  switch (waiting_) {
    case Waiting::Nothing: break;
    case Waiting::Time:
      if (now() < deadline_) return true;
      break;
    case Waiting::Scene:
      // The condition is tested before the deadline, so a scene that is there by the last poll
      // passes even when the time is up. The other waits with a timeout keep the same order.
      if (!scene_loaded(wait_name_)) {
        if (now() < deadline_) return true;
        return fail("scene " + wait_name_ + " not loaded (current: " + ctx_.engine.scenes().current_name() + ")");
      }
      break;
    case Waiting::Pref:
      if (!pref_matches(wait_name_, wait_value_)) {
        if (now() < deadline_) return true;
        bool present;
        return fail("preference " + wait_name_ + " reads \"" + pref_text(wait_name_, present) + "\", not \"" +
                    wait_value_ + "\"");
      }
      break;
    case Waiting::Active:
      if (Object* o = find_object(wait_name_); !o || !o->active_in_hierarchy()) {
        if (now() < deadline_) return true;
        return fail(wait_name_ + " did not become active");
      }
      break;
    case Waiting::Text:
      if (Object* o = find_object(wait_name_); !o || label_of(*o) != wait_value_) {
        if (now() < deadline_) return true;
        if (!o) return fail("no object " + wait_name_);
        return fail(wait_name_ + " reads \"" + label_of(*o) + "\", not \"" + wait_value_ + "\"");
      }
      break;
    case Waiting::Settling:
      // The line that waits runs again once the new screen takes taps.
      if (ctx_.input.settling()) return true;
      break;
    case Waiting::Touches: {
      // At most one move is taken per step, so a press and its release fall in different frames. A
      // time of 0 has already passed and means the next step. The queue must hold a move here, so
      // this state ends with the last one.
      if (now() < touches_.front().at) return true;
      Touch t = touches_.front();
      touches_.pop_front();
      if (t.down) ctx_.input.pointer_down(press_at_);
      else ctx_.input.pointer_up(press_at_);
      if (!touches_.empty()) return true;
      break;
    }
  }
  // Cleared before new lines run, as the loop below takes any other value for a wait begun by the
  // line just run.
  waiting_ = Waiting::Nothing;
  while (next_ < lines_.size()) {
    // next_ moves on before the line runs, so that tap_object can set it back to have the line
    // repeated.
    current_line_ = next_++;
    auto args = split_arguments(lines_[current_line_]);
    if (args.empty() || args[0][0] == '#') continue;
    // run_line returns false only after fail or quit has set finished_, so this ends the script.
    if (!run_line(args)) return !finished_;
    if (waiting_ != Waiting::Nothing) return true;
  }
  finished_ = true;
  return false;
}

bool ScriptDriver::tap_object(Object* o, const std::string& name, Gesture gesture, double seconds) {
  // A newly loaded screen ignores taps for a moment; a script waits for it as a person would.
  if (ctx_.input.settling()) {
    waiting_ = Waiting::Settling;
    next_ = current_line_;
    return true;
  }
  if (!o) return fail("no object " + name);
  if (!o->active_in_hierarchy()) return fail(name + " is not active");
  platform::Vec2 centre = o->screen_rect().center();
  // A finger reaches only the screen: a panel slid out of view cannot be tapped.
  platform::Vec2 screen = ctx_.engine.screen_size();
  if (!platform::Rect{0, 0, screen.x, screen.y}.contains(centre)) return fail(name + " is off the screen");
  platform::Widget* top = ctx_.input.hit(centre);
  if (!top) return fail("nothing to tap at the centre of " + name);
  // The topmost widget may be a descendant, such as a label on a button; a hit on a parent or a
  // sibling means the object is covered.
  if (!is_within(&top->object(), o)) return fail(name + " is covered by " + top->object().name());
  // Kept for the later moves, which land at this point even if the object has moved or gone since.
  press_at_ = centre;
  double t0 = now();
  ctx_.input.pointer_down(centre);
  touches_.clear();
  // With the press at t0 = 5.00, a tap is released in the next step, a hold of 2 not before 7.00,
  // and a double tap presses again not before 5.08 and lets go a step later.
  switch (gesture) {
    case Gesture::Tap: touches_.push_back({false, 0}); break;
    case Gesture::Hold: touches_.push_back({false, t0 + seconds}); break;
    // The second press goes in at once: it does not wait for a screen the first one opened.
    case Gesture::DoubleTap: touches_ = {{false, 0}, {true, t0 + kDoubleTapGap}, {false, 0}}; break;
  }
  waiting_ = Waiting::Touches;
  return true;
}

// Keys and text go through the input layer's SDL event path, as the window delivers them.
bool ScriptDriver::press_key(const std::string& name) {
  for (const NamedKey& k : kKeys) {
    if (name != k.name) continue;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = k.sym;
    e.key.keysym.mod = k.mod;
    ctx_.input.handle_sdl(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    ctx_.input.handle_sdl(e);
    return true;
  }
  std::string names;
  for (const NamedKey& k : kKeys) names += std::string(names.empty() ? "" : ", ") + k.name;
  return fail("unknown key \"" + name + "\" (keys: " + names + ")");
}

bool ScriptDriver::type_text(const std::string& text) {
  if (!platform::InputField::focused_field()) return fail("no input field has the keyboard focus");
  // A text event holds at most 31 bytes; longer text arrives in pieces cut between characters.
  constexpr std::size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
  for (std::size_t i = 0; i < text.size();) {
    // The next piece must not start inside a UTF-8 character, so n shrinks while it would start
    // with a continuation byte: 30 ASCII letters and an "é" are cut at 30, not 31. Copying at most
    // 31 bytes into a zeroed event leaves the closing zero in place.
    std::size_t n = std::min(kPiece, text.size() - i);
    while (n > 0 && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) --n;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, text.data() + i, n);
    ctx_.input.handle_sdl(e);
    i += n;
  }
  return true;
}

bool ScriptDriver::run_line(const std::vector<std::string>& a) {
  const std::string& cmd = a[0];
  auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : std::string(); };
  // The rest of the line from argument i, for texts with spaces.
  auto rest = [&](std::size_t i) {
    std::string s;
    // Words are joined by one space, so wider gaps survive only inside quotes.
    for (std::size_t k = i; k < a.size(); ++k) s += (k > i ? " " : "") + a[k];
    return s;
  };
  // A number argument; a malformed one fails the line instead of passing as the fallback.
  std::string not_a_number;
  // The whole text must parse: "5s" gives the fallback and is recorded in not_a_number, which the
  // calling command has to test to fail the line.
  auto number = [&](const std::string& s, double fallback) {
    if (s.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end && *end == 0) return v;
    not_a_number = s;
    return fallback;
  };
  auto malformed = [&] { return fail("\"" + not_a_number + "\" is not a number"); };
  if (cmd == "wait") {
    waiting_ = Waiting::Time;
    // Without a number the deadline is now, which still ends the step and lets one frame pass.
    deadline_ = now() + number(arg(1), 0);
    return not_a_number.empty() ? true : malformed();
  }
  if (cmd == "wait-scene") {
    if (a.size() < 2) return fail("wait-scene NAME [TIMEOUT]");
    waiting_ = Waiting::Scene;
    wait_name_ = a[1];
    deadline_ = now() + number(arg(2), kDefaultTimeout);
    return not_a_number.empty() ? true : malformed();
  }
  if (cmd == "wait-active") {
    if (a.size() < 2) return fail("wait-active OBJECT [TIMEOUT]");
    waiting_ = Waiting::Active;
    wait_name_ = a[1];
    deadline_ = now() + number(arg(2), kDefaultTimeout);
    return not_a_number.empty() ? true : malformed();
  }
  if (cmd == "wait-pref") {
    if (a.size() < 3) return fail("wait-pref KEY VALUE [TIMEOUT]");
    waiting_ = Waiting::Pref;
    wait_name_ = a[1];
    wait_value_ = a[2];
    deadline_ = now() + number(arg(3), kDefaultTimeout);
    return not_a_number.empty() ? true : malformed();
  }
  if (cmd == "wait-text") {
    // The text must be a single argument, quoted if it has spaces, because the next one is the
    // timeout; expect-text has no timeout and takes the rest of the line.
    if (a.size() < 3) return fail("wait-text OBJECT TEXT [TIMEOUT]");
    waiting_ = Waiting::Text;
    wait_name_ = a[1];
    wait_value_ = a[2];
    deadline_ = now() + number(arg(3), kDefaultTimeout);
    return not_a_number.empty() ? true : malformed();
  }
  if (cmd == "tap") {
    if (a.size() < 2) return fail("tap OBJECT");
    return tap_object(find_object(a[1]), a[1], Gesture::Tap, 0);
  }
  if (cmd == "double-tap") {
    if (a.size() < 2) return fail("double-tap OBJECT");
    return tap_object(find_object(a[1]), a[1], Gesture::DoubleTap, 0);
  }
  if (cmd == "key") {
    if (a.size() != 2) return fail("key NAME");
    return press_key(a[1]);
  }
  if (cmd == "text") {
    if (a.size() < 2) return fail("text STRING");
    return type_text(rest(1));
  }
  if (cmd == "tap-text") {
    std::string text = rest(1);
    Object* found = nullptr;
    ctx_.engine.visit_loaded([&](Object& o) {
      if (found || o.destroying() || !o.active_in_hierarchy()) return;
      auto* b = o.get<platform::Button>();
      if (b && b->enabled() && b->interactable() && label_of(o) == text) found = &o;
    });
    if (!found) return fail("no active, interactable button labelled \"" + text + "\"");
    return tap_object(found, text, Gesture::Tap, 0);
  }
  if (cmd == "hold") {
    if (a.size() < 3) return fail("hold OBJECT S");
    double seconds = number(a[2], 0);
    // Tested before the tap, so a bad duration presses nothing.
    if (!not_a_number.empty()) return malformed();
    return tap_object(find_object(a[1]), a[1], Gesture::Hold, seconds);
  }
  if (cmd == "type") {
    if (a.size() < 2) return fail("type OBJECT TEXT");
    Object* o = find_object(a[1]);
    auto* f = o ? o->get<platform::InputField>() : nullptr;
    if (!f) return fail("no input field " + a[1]);
    if (!o->active_in_hierarchy() || !f->interactable()) return fail(a[1] + " cannot be typed into");
    // The whole text is set at once between focus and blur, the order of typing by hand. With no
    // text given the field is set to empty.
    f->focus();
    f->set_text(rest(2));
    f->blur();
    return true;
  }
  if (cmd == "slide") {
    if (a.size() < 3) return fail("slide OBJECT VALUE");
    Object* o = find_object(a[1]);
    auto* s = o ? o->get<platform::Slider>() : nullptr;
    if (!s) return fail("no slider " + a[1]);
    if (!o->active_in_hierarchy() || !s->interactable()) return fail(a[1] + " cannot be moved");
    double value = number(a[2], s->value());
    if (!not_a_number.empty()) return malformed();
    // Press and release are raised around the change, as in a drag, so handlers tied to either run
    // too.
    s->on_press().raise();
    s->set_value(static_cast<float>(value));
    s->on_release().raise();
    return true;
  }
  if (cmd == "expect-scene") {
    if (!scene_loaded(arg(1))) return fail("scene is " + ctx_.engine.scenes().current_name() + ", not " + arg(1));
    return true;
  }
  if (cmd == "expect-text") {
    Object* o = find_object(arg(1));
    if (!o) return fail("no object " + arg(1));
    std::string want = rest(2), got = label_of(*o);
    // Both texts stay out of the message, as label_of has returned the password itself.
    if (got != want && is_password_field(*o)) return fail(arg(1) + " (a password field) reads another text");
    if (got != want) return fail(arg(1) + " reads \"" + got + "\", not \"" + want + "\"");
    return true;
  }
  if (cmd == "expect-active") {
    Object* o = find_object(arg(1));
    if (arg(2) != "true" && arg(2) != "false") return fail("expect-active OBJECT true|false");
    bool want = arg(2) == "true";
    // A missing object counts as not active, so expecting false passes for it.
    bool got = o && o->active_in_hierarchy();
    if (got != want) return fail(arg(1) + (got ? " is active" : " is not active"));
    return true;
  }
  if (cmd == "expect-pref") {
    if (!pref_matches(arg(1), rest(2))) {
      bool present;
      return fail("preference " + arg(1) + " reads \"" + pref_text(arg(1), present) + "\", not \"" + rest(2) + "\"");
    }
    return true;
  }
  if (cmd == "screenshot") {
    if (!ctx_.renderer) return true;
    ctx_.renderer->draw_frame(ctx_.engine);
    if (!ctx_.renderer->save_png(screenshot_path(arg(1)))) return fail("cannot write " + arg(1));
    return true;
  }
  if (cmd == "dump-tree") {
    std::string tree = dump_tree(ctx_.engine);
    if (a.size() < 2) {
      std::fputs(tree.c_str(), stdout);
      return true;
    }
    std::ofstream out(a[1]);
    out << tree;
    if (!out) return fail("cannot write " + a[1]);
    return true;
  }
  if (cmd == "quit") {
    // failure_ stays empty, so failed() tells this end from an error.
    finished_ = true;
    return false;
  }
  return fail("unknown command " + cmd);
}

std::string ScriptDriver::dump_tree(platform::Engine& engine) {
  std::ostringstream out;
  for (auto* s : engine.scenes().loaded()) {
    out << "scene " << s->name() << "\n";
    for (auto& r : s->roots()) dump(*r, 1, out);
  }
  // Persistent objects come last under their own heading, which is left out when there are none.
  auto& p = engine.scenes().persistent();
  if (!p.roots().empty()) {
    out << "overlay\n";
    for (auto& r : p.roots()) dump(*r, 1, out);
  }
  return out.str();
}

}  // namespace app
