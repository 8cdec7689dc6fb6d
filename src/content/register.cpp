#include "content/register.h"

#include "content/BaixaCapa.h"
#include "content/ListaLivrosDow.h"
#include "content/newTelaLivro.h"
#include "platform/scene/registry.h"

#if __has_include("content/pipeline_register.h")
#include "content/pipeline_register.h"
#define ESTANTE_CONTENT_PIPELINE 1
#endif

void register_content(platform::ComponentRegistry& registry) {
  registry.add<ListaLivrosDow>();
  registry.add<newTelaLivro>();
  registry.add<BaixaCapa>();
#ifdef ESTANTE_CONTENT_PIPELINE
  register_content_pipeline(registry);
#endif
}
