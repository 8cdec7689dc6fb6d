#pragma once
// The web service requests as the screens send them, on the running engine's HTTP client and
// settings. A task starts a request, waits for it (`co_await platform::until_done(request)`) and
// reads it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/kit.h"
#include "platform/scene/task.h"
#include "service/respostas.h"

namespace platform::net {
class HttpRequest;
}
namespace core {
class Tela;
}

namespace service {

std::shared_ptr<platform::net::HttpRequest> pede_login(const core::Tela& kit, std::string_view usuario,
                                                      std::string_view senha);
std::shared_ptr<platform::net::HttpRequest> pede_versao(const core::Tela& kit);
std::shared_ptr<platform::net::HttpRequest> pede_lista_livros(const core::Tela& kit);

// Which failures of a login request count as a failed connection.
enum class Falhas {
  Todas,           // an error status as well as a transport failure
  SoDeTransporte,  // only the transfer itself failing
};

// What a finished login request gave. A page without the "Label1" marker is not the web
// service's answer and counts as a failed connection too.
struct DesfechoLogin {
  bool falhou = false;
  std::string erro;  // why, for the log (never the address)
  RespostaLogin resposta;
};
DesfechoLogin le_login(const platform::net::HttpRequest& pedido, Falhas falhas);

// The book list of a finished request; nothing when it failed or has no "{".
std::optional<std::string> le_lista_livros(const platform::net::HttpRequest& pedido);

// The reachability test: a GET of the probe address; true when it ended without any error (an
// error status counts as offline).
platform::Task<bool> alcanca_internet(core::Tela kit);

}  // namespace service
