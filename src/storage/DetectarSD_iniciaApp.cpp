// One pass of the book-list refresh: the storage-paths file, then the book list.

#include "core/Prefs.h"
#include "core/chaves.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "service/enderecos.h"
#include "service/respostas.h"
#include "storage/DetectarSD.h"

namespace {

std::shared_ptr<platform::net::HttpRequest> pede(const std::string& url) {
  return platform::Engine::current()->services().http->get_text(url);
}

// The wait holds a plain pointer while the coroutine's own handle keeps the request alive: g++ 12
// may destroy a temporary of a co_await expression twice, which a copied handle does not survive.
platform::WaitAwaiter ate_terminar(const std::shared_ptr<platform::net::HttpRequest>& pedido) {
  platform::net::HttpRequest* espera = pedido.get();
  return platform::until([espera] { return espera->done(); });
}

}  // namespace

platform::Task<> DetectarSD::iniciaApp() {
  const platform::Settings& settings = *platform::Engine::current()->services().settings;
  platform::log::info("AQUIIIIIII");
  // Both requests leave at once (the book list does not depend on the paths file), so the pass
  // waits for one exchange with the server instead of two in a row; their answers are taken in
  // order.
  auto caminhos = pede(service::url_caminhos(settings));
  auto resposta = pede(service::url_lista_livros(settings));
  co_await ate_terminar(caminhos);
  caminhosIniciais_ = caminhos->failed() ? std::string() : caminhos->text();
  Prefs::SetString(chaves::caminhos, "");

  co_await ate_terminar(resposta);
  std::optional<std::string> lista;
  if (!resposta->failed()) lista = service::extrai_lista_livros(resposta->text());
  if (lista) {
    platform::log::info("RESPOSTA LIVROS ::: " + platform::log::clip(*lista));
    Prefs::SetString(chaves::LivrosDisponiveis, *lista);
  } else {
    platform::log::error("LIVROS ::: " + (resposta->failed() ? resposta->error() : std::string("resposta sem lista")));
    std::string raiz = Prefs::GetString(chaves::CaminhoEscolhido);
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
