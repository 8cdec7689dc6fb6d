// One pass of the book-list refresh: the storage-paths file, then the book list.

#include "core/kit.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "service/enderecos.h"
#include "service/respostas.h"
#include "storage/DetectarSD.h"

platform::Task<> DetectarSD::iniciaApp() {
  const core::Tela kit(*this);
  const core::Ajustes& settings = kit.ajustes();
  platform::log::info("AQUIIIIIII");
  // Both requests leave at once (the book list does not depend on the paths file), so the pass
  // waits for one exchange with the server instead of two in a row; their answers are taken in
  // order.
  auto caminhos = kit.http().get_text(service::url_caminhos(settings));
  auto resposta = kit.http().get_text(service::url_lista_livros(settings));
  co_await platform::until_done(caminhos);
  caminhosIniciais_ = caminhos->failed() ? std::string() : caminhos->text();
  kit.grava(chaves::caminhos, "");

  co_await platform::until_done(resposta);
  std::optional<std::string> lista;
  if (!resposta->failed()) lista = service::extrai_lista_livros(resposta->text());
  if (lista) {
    platform::log::info("RESPOSTA LIVROS ::: " + platform::log::clip(*lista));
    kit.grava(chaves::LivrosDisponiveis, *lista);
  } else {
    platform::log::error("LIVROS ::: " + (resposta->failed() ? resposta->error() : std::string("resposta sem lista")));
    std::string raiz = kit.le(chaves::CaminhoEscolhido);
    if (raiz.empty()) {
      mostraStatus("No primeiro acesso, é necessário conexão com a internet.");
      pegaListaLivros();
      co_return;
    }
    mostraStatus(platform::files::is_directory(raiz) ? "Buscando atualizações de livros, aguarde..."
                                                     : "Dados não encontrado, recarregando");
  }
  procuraArquivos();
  pegaListaLivros();
}
