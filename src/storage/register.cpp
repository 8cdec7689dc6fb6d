/*
 * Adds the storage components to the registry and hands core a callback that empties the static
 * SD_Card_Save::caminho, which outlives any one component.
 */
#include "storage/register.h"

#include "core/estado.h"
#include "platform/scene/registry.h"
#include "storage/DetectarSD.h"
#include "storage/SD_Card_Save.h"
#include "storage/pesquisaSd.h"

void register_storage(platform::ComponentRegistry& registry) {
  registry.add<DetectarSD>();
  registry.add<SD_Card_Save>();
  registry.add<pesquisaSd>();
  core::registra_reinicio("storage", [] { SD_Card_Save::caminho.clear(); });
}
