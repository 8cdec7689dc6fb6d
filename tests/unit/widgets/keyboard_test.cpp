// The keyboard through real SDL events (SDL_PushEvent, then the router reads the queue as the
// window's frame does): editing at the caret, paste, the focus walk over the top layer, Enter and
// its default button, and Escape closing the newest layer before pressing the back control.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "unit/widgets/widget_fixture.h"

namespace {

using widget_test::g_calls;
using Calls = std::vector<std::string>;

std::string at(int x, int y, int w, int h) {
  return R"({"anchor": "top-left", "pos": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" +
         std::to_string(w) + ", " + std::to_string(h) + "]}";
}
std::string button(const std::string& name, const std::string& rect, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "rect": )" + rect +
         R"(, "components": [{"type": "Button", "onClick": {"call": "Counter.tap", "arg": ")" + name + "\"}" + extra +
         "}]}";
}

class KeyboardTest : public widget_test::WidgetFixture {
 protected:
  void SetUp() override {
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);  // the dummy driver's clipboard
    scene("Teclas", std::string(R"({"objects": [)") + widget_test::kCounterObject + R"(,
      {"name": "Tela", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Usuario", "rect": )" + at(100, 100, 400, 60) + R"(, "components": [{"type": "InputField"}]},
        {"name": "Senha", "rect": )" + at(100, 200, 400, 60) + R"(, "components": [{"type": "InputField", "password": true}]},
        )" + button("Entrar", at(400, 300, 200, 80), R"(, "default": true)") + "," +
                      button("Voltar", at(100, 300, 200, 80), R"(, "back": true)") + "," +
                      button("Coberto", at(700, 100, 200, 80)) + R"(,
        {"name": "Capa", "rect": )" + at(700, 100, 200, 80) + R"(, "components": [{"type": "Image"}]},
        )" + button("Inativo", at(700, 300, 200, 80), R"(, "interactable": false)") + R"(,
        {"name": "Ajuda", "rect": )" + at(100, 500, 400, 60) + R"(,
         "components": [{"type": "Label", "text": "Ajuda", "alpha": 0}, {"type": "BackLayer", "open_when": "shown"}]},
        {"name": "Menu", "rect": )" + at(900, 500, 300, 200) + R"(,
         "components": [{"type": "BackLayer", "onBack": {"call": "Counter.tap", "arg": "fecha menu"}}]}
      ]},
      {"name": "Dialogo", "active": false, "rect": {"anchor": "stretch"},
       "components": [{"type": "Canvas", "sort": 5}, {"type": "Image", "color": [0, 0, 0, 140]}, {"type": "BackLayer"}],
       "children": [)" + button("Ok", at(540, 500, 200, 80), R"(, "default": true)") + R"(]}
    ]})");
    start_with_input();
    load("Teclas");
    engine().run_frames(1);
    settle_taps();
    find("Menu").set_active(false);
    engine().frame();
  }
  void TearDown() override {
    WidgetFixture::TearDown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Pushes events into SDL's queue and lets one frame read them, as the player's loop does.
  void deliver(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e)) router().handle_sdl(e);
    engine().frame();
  }
  static SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  }
  static SDL_Event typed(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    text.copy(e.text.text, sizeof e.text.text - 1);
    return e;
  }
  void press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) { deliver({key(sym, mod)}); }

  // The name of what has the keyboard: a field or a button.
  std::string focused() {
    if (auto* f = platform::InputField::focused_field()) return f->object().name();
    if (auto* b = router().focused_button()) return b->object().name();
    return "";
  }
  platform::InputField& field(const std::string& name) { return get<platform::InputField>(name); }
};

TEST_F(KeyboardTest, EditingKeysWorkAtTheCaretByWholeCharacters) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    const char* text;
    std::size_t caret;  // in bytes
  };
  const Case cases[] = {
      {"typed text goes at the end", {typed("ação")}, "ação", 6},
      {"Left twice, then Backspace takes the character before the caret",
       {typed("ação"), key(SDLK_LEFT), key(SDLK_LEFT), key(SDLK_BACKSPACE)}, "aão", 1},
      {"typing after moving inserts there", {typed("ação"), key(SDLK_LEFT), typed("!")}, "açã!o", 6},
      {"Home then Delete takes the first character", {typed("ção"), key(SDLK_HOME), key(SDLK_DELETE)}, "ão", 0},
      {"End after Home, then Backspace", {typed("abc"), key(SDLK_HOME), key(SDLK_END), key(SDLK_BACKSPACE)}, "ab", 2},
      {"Right at the end and Left at the start stay put",
       {typed("ab"), key(SDLK_RIGHT), key(SDLK_HOME), key(SDLK_LEFT), key(SDLK_BACKSPACE)}, "ab", 0},
      {"Delete at the end deletes nothing", {typed("ab"), key(SDLK_DELETE)}, "ab", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field("Usuario").set_text("");
    tap(centre_of("Usuario"));
    deliver(c.events);
    EXPECT_EQ(field("Usuario").text(), c.text);
    EXPECT_EQ(field("Usuario").caret(), c.caret);
  }
}

// Ctrl+V and Shift+Insert paste at the caret; a pasted line break does not end up in a field.
TEST_F(KeyboardTest, PasteInsertsTheClipboardAtTheCaretAndAPasswordStaysMasked) {
  ASSERT_EQ(SDL_SetClipboardText("linha1\nlinha2"), 0) << SDL_GetError();
  tap(centre_of("Usuario"));
  deliver({typed("<>"), key(SDLK_LEFT), key(SDLK_v, KMOD_LCTRL)});
  EXPECT_EQ(field("Usuario").text(), "<linha1linha2>");

  ASSERT_EQ(SDL_SetClipboardText("sênha"), 0);
  tap(centre_of("Senha"));
  deliver({typed("x"), key(SDLK_INSERT, KMOD_LSHIFT)});
  EXPECT_EQ(field("Senha").text(), "xsênha");
  EXPECT_EQ(field("Senha").shown_text(), "******");
}

TEST_F(KeyboardTest, TabWalksTheReachableControlsOfTheTopLayerInReadingOrder) {
  std::vector<std::string> walk;
  for (int i = 0; i < 5; ++i) {
    press(SDLK_TAB);
    walk.push_back(focused());
  }
  // The covered, the non-interactable and the closed dialog's buttons are never reached.
  EXPECT_EQ(walk, (std::vector<std::string>{"Usuario", "Senha", "Voltar", "Entrar", "Usuario"}));
  press(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(focused(), "Entrar");
  EXPECT_TRUE(get<platform::Button>("Entrar").focused());
  press(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(focused(), "Voltar");
  EXPECT_FALSE(get<platform::Button>("Entrar").focused());

  find("Dialogo").set_active(true);
  engine().frame();
  press(SDLK_TAB);
  EXPECT_EQ(focused(), "Ok");
  press(SDLK_TAB);
  EXPECT_EQ(focused(), "Ok");
  EXPECT_EQ(g_calls, Calls{});
}

TEST_F(KeyboardTest, EnterPressesTheFocusedButtonOrTheDefaultOneOfTheTopLayer) {
  tap(centre_of("Usuario"));
  deliver({typed("ana"), key(SDLK_RETURN)});
  EXPECT_EQ(g_calls, Calls{"tap Entrar"});
  EXPECT_EQ(focused(), "");

  g_calls.clear();
  press(SDLK_TAB);
  press(SDLK_TAB);
  press(SDLK_TAB);
  ASSERT_EQ(focused(), "Voltar");
  press(SDLK_KP_ENTER);
  EXPECT_EQ(g_calls, Calls{"tap Voltar"});

  // A dialog on top: its own default button, not the covered screen's.
  g_calls.clear();
  find("Dialogo").set_active(true);
  engine().frame();
  press(SDLK_RETURN);
  EXPECT_EQ(g_calls, Calls{"tap Ok"});
}

// Escape closes layers newest first: a dialog opened after the help closes before it; a layer whose
// close handler takes its time (a sliding menu) is not asked twice, so the next Escape goes on;
// with nothing open, Escape presses the back control.
TEST_F(KeyboardTest, EscapeClosesTheNewestLayerFirstThenPressesTheBackControl) {
  get<platform::Label>("Ajuda").set_fade_alpha(1);
  engine().frame();
  find("Dialogo").set_active(true);
  engine().frame();

  press(SDLK_ESCAPE);
  EXPECT_FALSE(find("Dialogo").active_self());
  EXPECT_TRUE(find("Ajuda").active_self());
  press(SDLK_ESCAPE);
  EXPECT_FALSE(find("Ajuda").active_self());
  EXPECT_EQ(g_calls, Calls{});

  find("Menu").set_active(true);
  engine().frame();
  press(SDLK_ESCAPE);
  EXPECT_EQ(g_calls, Calls{"tap fecha menu"});
  press(SDLK_ESCAPE);
  EXPECT_EQ(g_calls, (Calls{"tap fecha menu", "tap Voltar"}));

  // Once seen closed, the menu takes the back action again when it opens.
  find("Menu").set_active(false);
  engine().frame();
  find("Menu").set_active(true);
  engine().frame();
  g_calls.clear();
  press(SDLK_AC_BACK);
  EXPECT_EQ(g_calls, Calls{"tap fecha menu"});

  // A hidden help text is not an open layer; without a back control Escape does nothing.
  get<platform::Label>("Ajuda").set_fade_alpha(0);
  find("Ajuda").set_active(true);
  find("Menu").set_active(false);
  find("Voltar").set_active(false);
  engine().frame();
  g_calls.clear();
  EXPECT_FALSE(router().key_escape());
  EXPECT_EQ(g_calls, Calls{});
}

}  // namespace
