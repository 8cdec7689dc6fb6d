/*
 * Adapts a widget to the media type held in Estaticos, read at the moment start() runs, so a later
 * change of type leaves the widget as it is. describe() binds the lists and the flag to their
 * scene fields; start() then applies the chosen entry to the image, raw image or label on the same
 * object, or destroys that object.
 */
#include "video/midia_widgets.h"

#include <cstdlib>

#include "core/Estaticos.h"
#include "core/kit.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/widgets/renderer.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"

namespace {

bool em_video() { return Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO; }

template <typename T>
const T& escolhe(const std::vector<T>& lista) {
  // A list with a single entry serves both modes. Index 0 is read unchecked, so callers test for
  // an empty list first.
  return lista[em_video() && lista.size() > 1 ? 1 : 0];
}

// "#rrggbb" or "#rrggbbaa"; white for anything else.
platform::Color cor(const std::string& texto) {
  if (texto.size() != 7 && texto.size() != 9) return {};
  if (texto[0] != '#') return {};
  // Two hex digits from position i: "#ff8000" gives 255, 128, 0, and alpha 255 because there is no
  // fourth pair.
  auto canal = [&](std::size_t i) { return static_cast<int>(std::strtol(texto.substr(i, 2).c_str(), nullptr, 16)); };
  return platform::Color::rgb255(canal(1), canal(3), canal(5), texto.size() == 9 ? canal(7) : 255);
}

}  // namespace

void TrocaImgPorMidia::describe(platform::Fields& f) {
  f.texts("Imagens", Imagens);
  f.texts("Cores", Cores);
  f.texts("Textos", Textos);
}

void TrocaImgPorMidia::start() {
  auto* imagem = object().get<platform::Image>();
  auto* rotulo = object().get<platform::Label>();
  if (!Imagens.empty()) {
    if (imagem) {
      imagem->set_sprite(escolhe(Imagens));
    } else if (auto* bruta = object().get<platform::RawImage>()) {
      // A raw image takes the same sprite as a texture (there is none to draw without a renderer).
      platform::Engine* engine = core::Tela(*this).engine();
      if (platform::Renderer* r = engine ? engine->services().renderer : nullptr) bruta->set_texture(r->sprite(escolhe(Imagens)));
    }
    // Sprites take precedence: with Imagens filled, Cores and Textos are ignored.
    return;
  }
  if (rotulo && !Cores.empty()) rotulo->set_color(cor(escolhe(Cores)));
  if (rotulo && !Textos.empty()) rotulo->set_text(escolhe(Textos));
  if (imagem && !Cores.empty()) imagem->set_color(cor(escolhe(Cores)));
}

void DestroyPorMidia::describe(platform::Fields& f) { f.integer("DestroiSeFor", DestroiSeFor); }

void DestroyPorMidia::start() {
  const int destroi = DestroiSeFor != 0 ? Estaticos::VIDEO : Estaticos::AUDIO;
  if (Estaticos::TIPOdeMIDIA() == destroi) object().destroy();
}
