#include "library/register.h"

#include "library/clickCapa.h"
#include "library/clickLoadUsuario.h"
#include "library/telaLicao.h"
#include "library/telaLivros.h"
#include "platform/scene/registry.h"

#if __has_include("library/player_register.h")
#include "library/player_register.h"
#define ESTANTE_LIBRARY_PLAYER 1
#endif

void register_library(platform::ComponentRegistry& registry) {
  registry.add<telaLivros>();
  registry.add<clickCapa>();
  registry.add<telaLicao>();
  registry.add<clickLoadUsuario>();
#ifdef ESTANTE_LIBRARY_PLAYER
  register_library_player(registry);
#endif
}
