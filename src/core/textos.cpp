#include "core/textos.h"

#include "platform/host/settings.h"
#include "platform/scene/engine.h"

namespace core {

namespace {

std::string site_recuperacao() {
  platform::Engine* engine = platform::Engine::current();
  if (engine && engine->services().settings) return engine->services().settings->recovery_site;
  return platform::Settings{}.recovery_site;
}

}  // namespace

std::string texto_usuario_incorreto() {
  return "Usuário ou senha incorreto. Se esqueceu sua senha, acesse: " + site_recuperacao() +
         " para recuperá-la.";
}

}  // namespace core
