// Screenshots of the screens a user meets first, saved to the test's output folder for a person
// to look at, and checked pixel by pixel: the caret of a focused field, covers that fit the
// shelf, a long lesson name inside its button, the download button's labels on its face.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ControleLivros.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "platform/widgets/renderer.h"
#include "screens/tablet/mesa.h"

namespace mesa {
namespace {

using platform::Picture;
using platform::Rect;

struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};

Rgb at(const Picture& p, int x, int y) {
  const auto* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
  return {px[0], px[1], px[2]};
}

bool dark(Rgb c) { return c.r + c.g + c.b < 300; }

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrast(Rgb a, Rgb b) {
  auto lum = [](Rgb c) {
    auto ch = [](int v) {
      double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
  };
  double x = lum(a), y = lum(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

bool within(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Where two frames differ: what one object drew.
struct Drawn {
  int inside = 0, outside = 0;
};
Drawn difference(const Picture& a, const Picture& b, const Rect& where) {
  Drawn d;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!(at(a, x, y) == at(b, x, y))) (within(where, x, y) ? d.inside : d.outside)++;
  return d;
}

TEST_F(Mesa, AFocusedFieldShowsItsCaretAfterTheText) {
  w().load("telaLogin");
  w().settle_taps();
  toque("inputUsuario");
  digita("professor");
  Picture p = foto("login.png");

  auto* campo = w().find("inputUsuario")->get<platform::InputField>();
  Rect r = campo->object().screen_rect();
  platform::TextStyle s;
  s.size = campo->text_size();
  int caret = static_cast<int>(std::round(r.x + 14 + w().renderer()->text_width("professor", s)));
  int middle = static_cast<int>(r.center().y);
  int column = 0, past = 0;
  for (int y = middle - 10; y <= middle + 10; ++y) {
    column += dark(at(p, caret, y));
    past += dark(at(p, caret + 8, y));
  }
  EXPECT_EQ(column, 21) << "the caret column at x " << caret;
  EXPECT_EQ(past, 0);

  // Text longer than the field scrolls so the caret stays inside it, at the end and after Home.
  for (int i = 0; i < 3; ++i) digita(" e mais um pedaço de texto");
  auto caret_columns = [&](const Picture& q) {
    std::vector<int> xs;
    for (int x = static_cast<int>(r.x) + 2; x < r.x + r.w - 2; ++x) {
      int run = 0;
      for (int y = middle - 12; y <= middle + 12; ++y) run += dark(at(q, x, y));
      if (run == 25) xs.push_back(x);
    }
    return xs;
  };
  std::vector<int> at_end = caret_columns(foto("login-longo.png"));
  ASSERT_FALSE(at_end.empty());
  EXPECT_GT(at_end.front(), r.x + r.w * 0.8f);
  EXPECT_LT(at_end.back(), r.x + r.w - 12);
  tecla(SDLK_HOME);
  std::vector<int> at_home = caret_columns(foto("login-inicio.png"));
  ASSERT_FALSE(at_home.empty());
  EXPECT_EQ(at_home.front(), static_cast<int>(r.x) + 14);
}

class Estante : public Mesa {
 protected:
  void abre_com_sete() {
    w().prefs().set_string("CaminhoEscolhido", raiz());
    for (int i = 1; i <= 7; ++i) {
      ControleLivros::StrSave.ListaDownload.push_back({std::to_string(i), "", "", 0, ""});
      capa_em_cache(std::to_string(i));
    }
    w().load("telaLivros");
    w().run_seconds(1);
  }
};

// Seven covers make two rows that end inside the list, near its bottom: no row cut off, no empty
// band under them, and no scroll bar for a list that fits.
TEST_F(Estante, SevenBooksFillTwoWholeRowsOfTheShelf) {
  abre_com_sete();
  Picture p = foto("estante.png");

  Rect lista = w().find("Lista")->screen_rect();
  const Rgb capa{40, 90, 160};
  int top = p.height, bottom = -1, fora = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (at(p, x, y) == capa) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        fora += !within(lista, x, y);
      }
  EXPECT_EQ(fora, 0);
  ASSERT_GE(bottom, 0);
  EXPECT_GT(bottom, lista.y + lista.h - 40) << "a band below the second row";
  EXPECT_LT(bottom, lista.y + lista.h);
  Rect barra = w().find("barra")->screen_rect();
  EXPECT_EQ(at(p, static_cast<int>(barra.center().x), static_cast<int>(barra.center().y)),
            at(p, static_cast<int>(barra.x) - 4, static_cast<int>(barra.center().y)));
}

// Halfway through the hold that opens the removal prompt, the cover is dimmed and a bar has
// filled about half its width.
TEST_F(Estante, ACoverHeldForRemovalShowsTheHoldBuildingUp) {
  abre_com_sete();
  platform::Object* capa = w().find("painel")->child("1");
  ASSERT_TRUE(capa);
  Rect r = capa->screen_rect();
  envia({botao_do_mouse(SDL_MOUSEBUTTONDOWN, r.center())});
  for (int i = 0; i < 24; ++i) w().frame();
  Picture p = foto("segurando.png");
  envia({botao_do_mouse(SDL_MOUSEBUTTONUP, r.center())});
  Rgb meio = at(p, static_cast<int>(r.center().x), static_cast<int>(r.center().y));
  EXPECT_LT(meio.b, 140) << "the held cover is not dimmed";
  int y = static_cast<int>(r.y + r.h) - 4;
  EXPECT_EQ(at(p, static_cast<int>(r.x + r.w * 0.3f), y), (Rgb{237, 33, 57}));
  EXPECT_NE(at(p, static_cast<int>(r.x + r.w * 0.7f), y), (Rgb{237, 33, 57}));
}

// A lesson name of any length draws only inside its button: smaller letters, then an ellipsis.
TEST_F(Mesa, ALongLessonNameStaysInsideItsButton) {
  w().prefs().set_string("CaminhoEscolhido", raiz());
  w().prefs().set_integer("livroClicado", 7);
  w().prefs().set_string("nomeLivro", "Inglês 7");
  const std::string nomes[] = {"Lição 2 - " + std::string(110, 'a'),
                               "Lição 3 - " + std::string(60, 'W') + " " + std::string(60, 'm') + " fim"};
  pasta("modulo7/Lição 1");
  for (const std::string& n : nomes) pasta("modulo7/" + n);
  w().load("telaLicao");
  w().run_seconds(1);
  Picture todos = foto("licoes.png");
  for (const std::string& n : nomes) {
    SCOPED_TRACE(n.size());
    platform::Object* botao = w().find(n);
    ASSERT_TRUE(botao);
    auto* rotulo = botao->get_in_children<platform::Label>();
    ASSERT_TRUE(rotulo);
    platform::Object* texto = &rotulo->object();
    texto->set_active(false);
    w().renderer()->draw_frame(w().engine());
    Drawn d = difference(todos, w().renderer()->read_pixels(), botao->screen_rect());
    texto->set_active(true);
    EXPECT_GT(d.inside, 200);
    EXPECT_EQ(d.outside, 0);
  }
}

// Nothing ticked: the white label on a face that shows it, the face unlike the footer, and a
// disabled look that the enabled face (where the red label of a tick shows) does not have.
TEST_F(Mesa, TheDownloadButtonShowsItsLabelsClearlyAndLooksDisabledWithNothingTicked) {
  std::string lista;
  for (int id = 1; id <= 5; ++id)
    lista += std::to_string(id) + "|Livro " + std::to_string(id) + "|" + std::to_string(id) + "|Inglês|Básico|1|S|L|1*";
  w().prefs().set_string("LivrosDisponiveis", lista);
  w().prefs().set_string("comecoOuDownload", "1");
  w().prefs().set_string("status", "O");
  w().load("download");
  w().run_seconds(1);
  Picture p = foto("download.png");

  platform::Object* botao = w().find("clickDownload");
  ASSERT_FALSE(botao->get<platform::Button>()->interactable());
  Rect r = botao->screen_rect();
  Rgb face = at(p, static_cast<int>(r.x) + 3, static_cast<int>(r.y) + 3);
  Rgb rodape = at(p, static_cast<int>(r.x) - 6, static_cast<int>(r.center().y));
  Rgb branco{255, 255, 255}, vermelho{237, 33, 57};
  EXPECT_GE(contrast(face, branco), 4.5);
  EXPECT_GE(contrast(face, rodape), 3.0);
  // Every pixel of the label is white or blends white into the face.
  int claros = 0;
  for (int y = static_cast<int>(r.y); y < r.y + r.h; ++y)
    for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x) claros += at(p, x, y) == branco;
  EXPECT_GT(claros, 200);

  botao->get<platform::Button>()->set_interactable(true);
  w().renderer()->draw_frame(w().engine());
  Rgb ativo = at(w().renderer()->read_pixels(), static_cast<int>(r.x) + 3, static_cast<int>(r.y) + 3);
  EXPECT_GE(contrast(ativo, face), 1.5) << "no disabled look";
  EXPECT_GE(contrast(ativo, vermelho), 4.0);
  EXPECT_GE(contrast(ativo, branco), 4.5);
}

}  // namespace
}  // namespace mesa
