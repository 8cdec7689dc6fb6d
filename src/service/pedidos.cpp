/*
 * Starts the web requests and turns finished ones into values. The request functions return a
 * shared handle at once; the caller waits for it and only then passes it to the matching reader.
 */
#include "service/pedidos.h"

#include "platform/net/http.h"
#include "core/enderecos.h"
#include "core/kit.h"
#include "service/enderecos.h"

namespace service {

std::shared_ptr<platform::net::HttpRequest> pede_login(const core::Tela& kit, std::string_view usuario,
                                                      std::string_view senha) {
  return kit.http().get_text(url_login(kit.ajustes(), usuario, senha));
}

std::shared_ptr<platform::net::HttpRequest> pede_versao(const core::Tela& kit) {
  return kit.http().get_text(core::url_versao(kit));
}

std::shared_ptr<platform::net::HttpRequest> pede_lista_livros(const core::Tela& kit) {
  return kit.http().get_text(url_lista_livros(kit.ajustes()));
}



DesfechoLogin le_login(const platform::net::HttpRequest& pedido, Falhas falhas) {
  DesfechoLogin d;
  // With SoDeTransporte a page sent with an error status goes on to be read, and its payload is
  // used if it has one.
  bool falhou = falhas == Falhas::Todas ? pedido.failed() : pedido.transport_failed();
  if (falhou) {
    d.falhou = true;
    d.erro = pedido.error();
    return d;
  }
  std::optional<std::string> payload = extrai_payload(pedido.text());
  if (!payload) {
    d.falhou = true;
    // An error status explains the failure better than the missing marker, so it is reported
    // first.
    d.erro = pedido.error_status() ? pedido.error() : "answer without the Label1 element";
    return d;
  }
  d.resposta = analisa_login(std::move(*payload));
  return d;
}

std::optional<std::string> le_lista_livros(const platform::net::HttpRequest& pedido) {
  if (pedido.failed()) return std::nullopt;
  return extrai_lista_livros(pedido.text());
}

// The kit is taken by value because the coroutine outlasts the call; a reference could dangle
// after the wait.
platform::Task<bool> alcanca_internet(core::Tela kit) {
  auto pedido = co_await platform::until_done(kit.http().get_text(kit.ajustes().probe_address));
  co_return !pedido->failed();
}

}  // namespace service
