/*
 * Downloads the list of video books and replaces the stored copy and the in-memory one together,
 * so a failed request leaves both as they were.
 */
#include "video/lista_videos.h"

#include "core/Estaticos.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "service/enderecos.h"

namespace video {

std::vector<std::string> linhas_da_lista(const std::string& corpo) {
  std::vector<std::string> linhas;
  std::string::size_type inicio = 0;
  while (true) {
    const auto fim = corpo.find('\n', inicio);
    linhas.push_back(corpo.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    // Text after the last line break counts as a line, even when empty: "a\nb\n" gives "a", "b"
    // and "", and an empty body gives one empty line.
    if (fim == std::string::npos) return linhas;
    inicio = fim + 1;
  }
}

platform::Task<> PedeListaVideos(core::Tela tela) {
  platform::net::HttpClient* http = tela.cliente_http();
  if (!http) co_return;
  auto pedido = co_await platform::until_done(http->get_text(service::url_modulov(tela.ajustes())));
  if (pedido->transport_failed()) {
    platform::log::error("Erro:: " + pedido->error());
    co_return;
  }
  // An error page is not a list: storing it would take every book's videos away.
  if (pedido->error_status()) {
    platform::log::error("Erro:: " + pedido->error() + " (lista de vídeos mantida)");
    co_return;
  }
  tela.grava(chaves::LivrosLista, pedido->text());
  Estaticos::SetLivrosVideo(linhas_da_lista(pedido->text()));
}

}  // namespace video
