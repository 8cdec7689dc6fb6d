/*
 * Hands core's two component types to the registry the caller passes in.
 */
#include "core/register.h"

#include "core/TelaInicio.h"
#include "core/veSeEntrou.h"
#include "platform/scene/registry.h"

void register_core(platform::ComponentRegistry& registry) {
  registry.add<TelaInicio>();
  registry.add<veSeEntrou>();
}
