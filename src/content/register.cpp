#include "content/register.h"

#include "content/BaixaCapa.h"
#include "content/ListaLivrosDow.h"
#include "content/SimpleZipDownloader.h"
#include "content/newTelaLivro.h"
#include "platform/scene/registry.h"

void register_content(platform::ComponentRegistry& registry) {
  registry.add<ListaLivrosDow>();
  registry.add<newTelaLivro>();
  registry.add<BaixaCapa>();
  registry.add<SimpleZipDownloader>();
}
