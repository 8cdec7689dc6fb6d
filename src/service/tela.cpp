/*
 * Passes each call straight on to the screen kit and keeps no state of its own. The widget helpers
 * need only the object they are given. The scene helpers have no component at hand, so each builds
 * a short-lived core::Tela around the engine that is current at that moment.
 */
#include "service/tela.h"

#include "core/kit.h"
#include "platform/scene/engine.h"

// Forwarding to the screen kit (core/kit.h) while the callers move onto it.
namespace service {

void mostra(platform::Object* o) { core::mostra(o); }
void esconde(platform::Object* o) { core::esconde(o); }
platform::Label* rotulo(platform::Object* o) { return core::rotulo(o); }
void define_rotulo(platform::Object* o, const std::string& texto) { core::define_rotulo(o, texto); }
platform::InputField* campo(platform::Object* o) { return core::campo(o); }
std::string texto_do_campo(platform::Object* o) { return core::texto_do_campo(o); }

void carrega_cena(const std::string& nome) { core::Tela(platform::Engine::current()).carrega_cena(nome); }
void carrega_cena_inicial() { core::Tela(platform::Engine::current()).carrega_cena_inicial(); }
void descarrega_cena(const std::string& nome) { core::Tela(platform::Engine::current()).descarrega_cena(nome); }

}  // namespace service
