/*
 * Joins the configured production server's host and port into a fixed HTTPS request address.
 */
#include "core/enderecos.h"

#include "core/kit.h"

namespace core {

std::string url_versao(const Tela& tela) {
  const Ajustes& s = tela.ajustes();
  return "https://" + s.production_server.authority() +
         "/zelvoorlannew/ws/executa.aspx?comando=pegaVersao";
}

}  // namespace core
