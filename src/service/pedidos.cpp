#include "service/pedidos.h"

#include "platform/host/settings.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "core/enderecos.h"
#include "core/kit.h"
#include "service/enderecos.h"

namespace service {

namespace {

platform::Services& servicos() { return platform::Engine::current()->services(); }
const platform::Settings& ajustes() { return *servicos().settings; }

}  // namespace

std::shared_ptr<platform::net::HttpRequest> pede_texto(const std::string& url) {
  return servicos().http->get_text(url);
}

std::shared_ptr<platform::net::HttpRequest> pede_login(std::string_view usuario, std::string_view senha) {
  return pede_texto(url_login(ajustes(), usuario, senha));
}

std::shared_ptr<platform::net::HttpRequest> pede_versao() { return pede_texto(core::url_versao(core::Tela::do_player())); }

std::shared_ptr<platform::net::HttpRequest> pede_lista_livros() { return pede_texto(url_lista_livros(ajustes())); }

DesfechoLogin le_login(const platform::net::HttpRequest& pedido, Falhas falhas) {
  DesfechoLogin d;
  bool falhou = falhas == Falhas::Todas ? pedido.failed() : pedido.transport_failed();
  if (falhou) {
    d.falhou = true;
    d.erro = pedido.error();
    return d;
  }
  std::optional<std::string> payload = extrai_payload(pedido.text());
  if (!payload) {
    d.falhou = true;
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

platform::Task<> VerificaInternet(std::function<void(bool)> res) {
  auto pedido = pede_texto(ajustes().probe_address);
  co_await platform::until_done(pedido);
  res(!pedido->failed());
}

}  // namespace service
