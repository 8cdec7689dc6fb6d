#include "content/register.h"

#include "content/BaixaCapa.h"
#include "content/ListaLivrosDow.h"
#include "content/SimpleZipDownloader.h"
#include "content/TamanhoLivro.h"
#include "content/instalacao.h"
#include "content/newTelaLivro.h"
#include "content/tamanhos.h"
#include "core/estado.h"
#include "core/kit.h"
#include "core/lancamento.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace {

// The owner of the launch's settling of swaps: no component, so no scene load ends it.
const int kDonoDaConclusao = 0;

// Right after the first frame is drawn, and before the storage screen (the next frame) or any
// later screen reads the books: a swap that a kill cut short is settled, its records with it,
// and the provisional folders left go.
platform::Task<> conclui_trocas_apos_primeiro_quadro() {
  co_await platform::end_of_frame();
  const core::Tela tela = core::Tela::do_player();
  if (const std::string raiz = tela.le(chaves::CaminhoEscolhido); !raiz.empty()) content::conclui_trocas(tela, raiz);
}

}  // namespace

void register_content(platform::ComponentRegistry& registry) {
  registry.add<ListaLivrosDow>();
  registry.add<newTelaLivro>();
  registry.add<BaixaCapa>();
  registry.add<SimpleZipDownloader>();
  // One reset for all of content's state: a second one under the same name would replace it.
  core::registra_reinicio("content", [] {
    SimpleZipDownloader::reset();
    newTelaLivro::emerson.clear();
    newTelaLivro::vAtualS.clear();
    content::esquece_tamanhos();
  });
  registry.add<TamanhoLivro>();
  core::adicionar_conversao_de_lancamento("trocas", [] {
    if (platform::Engine* engine = core::Tela::do_player().engine())
      engine->scheduler().start(conclui_trocas_apos_primeiro_quadro(), &kDonoDaConclusao);
  });
}
