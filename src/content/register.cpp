#include "content/register.h"

#include "content/BaixaCapa.h"
#include "content/ListaLivrosDow.h"
#include "content/newTelaLivro.h"
#include "platform/scene/registry.h"

// The download pipeline joins when its sources are part of the build.
#if defined(ESTANTE_CONTENT_PIPELINE) && __has_include("content/pipeline_register.h")
#include "content/pipeline_register.h"
#define ESTANTE_CONTENT_PIPELINE_REGISTER 1
#endif

void register_content(platform::ComponentRegistry& registry) {
  registry.add<ListaLivrosDow>();
  registry.add<newTelaLivro>();
  registry.add<BaixaCapa>();
#ifdef ESTANTE_CONTENT_PIPELINE_REGISTER
  register_content_pipeline(registry);
#endif
}
