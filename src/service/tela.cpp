#include "service/tela.h"

#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"

namespace service {

void mostra(platform::Object* o) {
  if (o) o->set_active(true);
}

void esconde(platform::Object* o) {
  if (o) o->set_active(false);
}

platform::Label* rotulo(platform::Object* o) { return o ? o->get_in_children<platform::Label>() : nullptr; }

void define_rotulo(platform::Object* o, const std::string& texto) {
  if (platform::Label* l = rotulo(o)) l->set_text(texto);
}

platform::InputField* campo(platform::Object* o) { return o ? o->get_in_children<platform::InputField>() : nullptr; }

std::string texto_do_campo(platform::Object* o) {
  platform::InputField* f = campo(o);
  return f ? f->text() : std::string();
}

void carrega_cena(const std::string& nome) { platform::Engine::current()->scenes().load(nome); }

void carrega_cena_inicial() { platform::Engine::current()->scenes().load(0); }

void descarrega_cena(const std::string& nome) { platform::Engine::current()->scenes().unload(nome); }

}  // namespace service
