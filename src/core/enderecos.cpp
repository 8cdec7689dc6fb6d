#include "core/enderecos.h"

#include "platform/host/settings.h"
#include "platform/scene/engine.h"

namespace core {

std::string url_versao() {
  platform::Engine* engine = platform::Engine::current();
  const platform::Settings padrao;
  const platform::Settings& s =
      engine && engine->services().settings ? *engine->services().settings : padrao;
  return "https://" + s.production_server.authority() +
         "/zelvoorlannew/ws/executa.aspx?comando=pegaVersao";
}

}  // namespace core
