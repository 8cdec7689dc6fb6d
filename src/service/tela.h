#pragma once
// The screen helpers before the screen kit: each forwards to core/kit.h, which new code uses.

#include <string>

namespace platform {
class Object;
class Label;
class InputField;
}  // namespace platform

namespace service {

void mostra(platform::Object* o);
void esconde(platform::Object* o);
// The object's own Label, else the first one below it; null when there is none.
platform::Label* rotulo(platform::Object* o);
void define_rotulo(platform::Object* o, const std::string& texto);
// The object's own InputField, else the first one below it.
platform::InputField* campo(platform::Object* o);
std::string texto_do_campo(platform::Object* o);

// Loads a scene in place of the current one once the running step is over.
void carrega_cena(const std::string& nome);
void carrega_cena_inicial();  // the launch scene, build position 0
void descarrega_cena(const std::string& nome);

}  // namespace service
