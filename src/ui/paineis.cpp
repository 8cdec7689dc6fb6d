/*
 * Switches panels between shown and hidden, and gives a button its picture at start. Both toggles
 * go through one helper that ignores a null object, so an unset Menu does nothing.
 */
#include "ui/paineis.h"

#include "platform/scene/object.h"
#include "platform/widgets/image.h"

namespace ui {
namespace {
void toggle(platform::Object* o) {
  if (o) o->set_active(!o->active_self());
}
}  // namespace

void AbreFechaPainel::Clocou(platform::Object* painel) { toggle(painel); }

void AbreFechaPainel::handlers(platform::Handlers& h) {
  h.add("Clocou", &AbreFechaPainel::Clocou);
}

void ControleMenu::AbreMenu() { toggle(Menu); }

void ControleMenu::describe(platform::Fields& f) { f.object("Menu", Menu); }

void ControleMenu::handlers(platform::Handlers& h) { h.add("AbreMenu", [this] { AbreMenu(); }); }

void aaa::describe(platform::Fields& f) {
  f.object("botao", botao);
  f.text("meusprite", meusprite);
}

void aaa::start() {
  if (!botao) return;
  // The sprite is applied once, so a later change to meusprite does not reach the image by itself.
  if (auto* image = botao->get<platform::Image>()) image->set_sprite(meusprite);
}

}  // namespace ui
