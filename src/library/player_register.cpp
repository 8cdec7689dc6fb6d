/*
 * Adds to the given registry the part of register_library's types that serves track lists, exams
 * and playback, leaving out the bookshelf and lessons screens and the reset hook.
 */
#include "library/player_register.h"

#include "library/MusicSpectrumController.h"
#include "library/clickLoadUsuarioA.h"
#include "library/telaAudio.h"
#include "library/telaAudioProva.h"
#include "library/telaPlay.h"
#include "library/telaProva.h"
#include "platform/scene/registry.h"

void register_library_player(platform::ComponentRegistry& registry) {
  registry.add<telaAudio>();
  registry.add<telaAudioProva>();
  registry.add<telaProva>();
  registry.add<clickLoadUsuarioA>();
  registry.add<telaPlay>();
  registry.add<MusicSpectrumController>();
  registry.add<Spectrum>();
}
