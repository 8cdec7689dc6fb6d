/*
 * Registers the removal components and gives core a "removal" callback that clears the static
 * selection, which would otherwise outlive the component that filled it.
 */
#include "removal/register.h"

#include "core/estado.h"
#include "platform/scene/registry.h"
#include "removal/ExcluirListaLivro.h"
#include "removal/SelecionaExcluir.h"
#include "removal/TiraSeLoly.h"
#include "removal/holdCapa.h"

void register_removal(platform::ComponentRegistry& registry) {
  registry.add<holdCapa>();
  registry.add<ExcluirListaLivro>();
  registry.add<SelecionaExcluir>();
  registry.add<TiraSeLoly>();
  core::registra_reinicio("removal", [] { ExcluirListaLivro::reset(); });
}
