#pragma once
// Server addresses that start-up needs.

#include <string>

namespace core {

class Tela;

// The content-version request on the production server of the settings:
// "https://" + host:port + "/zelvoorlannew/ws/executa.aspx?comando=pegaVersao".
std::string url_versao(const Tela& tela);

}  // namespace core
