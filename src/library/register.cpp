/*
 * Makes the library's component types known to the registry it is given, and hands core a reset
 * hook for the one piece of static player state named here. It covers everything
 * register_library_player adds, plus the bookshelf and lessons types.
 */
#include "library/register.h"

#include "library/MusicSpectrumController.h"
#include "library/clickCapa.h"
#include "library/clickLoadUsuario.h"
#include "library/clickLoadUsuarioA.h"
#include "library/telaAudio.h"
#include "library/telaAudioProva.h"
#include "library/telaLicao.h"
#include "library/telaLivros.h"
#include "library/telaPlay.h"
#include "library/telaProva.h"
#include "core/estado.h"
#include "platform/scene/registry.h"

void register_library(platform::ComponentRegistry& registry) {
  registry.add<telaLivros>();
  registry.add<clickCapa>();
  registry.add<telaLicao>();
  registry.add<clickLoadUsuario>();
  registry.add<telaAudio>();
  registry.add<telaAudioProva>();
  registry.add<telaProva>();
  registry.add<clickLoadUsuarioA>();
  registry.add<telaPlay>();
  registry.add<MusicSpectrumController>();
  registry.add<Spectrum>();
  // path is static and outlives any one telaPlay, so the hook captures nothing and can run when no
  // player exists.
  core::registra_reinicio("library", [] { telaPlay::path = "./"; });
}
