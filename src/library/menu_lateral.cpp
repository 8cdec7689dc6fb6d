/*
 * Keeps the panel's position and the backdrop's visibility in step with one flag, menuAparece. The
 * instant placement and the slide both take their target from that flag, and the end of the slide
 * reads it again to decide about the backdrop.
 */
#include "library/menu_lateral.h"

#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace library {

void MenuLateral::describe(platform::Fields& f) {
  f.object("menu", menu);
  f.object("telaPretaG", telaPretaG);
}

// A panel 300 wide gives 0 when shown and -300 when hidden. It reads menu without a test, so
// callers check the pointer first.
float MenuLateral::destino_x() const { return menuAparece ? 0.f : -menu->size().x; }

void MenuLateral::posiciona() {
  if (!menu) return;
  menu->set_anchored_position({destino_x(), menu->anchored_position().y});
  if (telaPretaG) telaPretaG->set_active(menuAparece);
}

void MenuLateral::chamaMenu() {
  if (!menu) return;
  animacao = true;
  menuAparece = !menuAparece;
  if (menuAparece && telaPretaG) telaPretaG->set_active(true);
  namespace tween = platform::tween;
  // A toggle in mid-slide drops the running tween, so two slides do not pull on the panel at once.
  tween::tweener().kill(deslize_);
  tween::Settings s;
  s.duration = kDuracao;
  s.curve = 6;  // quad out: quick start, soft stop
  s.on_complete = [this] { someFundo(); };
  deslize_ = tween::move_local(*menu, {destino_x(), menu->anchored_position().y, 0}, std::move(s));
}

void MenuLateral::someFundo() {
  if (!menuAparece && telaPretaG) telaPretaG->set_active(false);
  animacao = false;
}

}  // namespace library
