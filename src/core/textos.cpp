/*
 * Builds the wrong-login message around the recovery address, read from the settings on each call.
 */
#include "core/textos.h"

#include "core/kit.h"


namespace core {

std::string texto_usuario_incorreto() {
  return "Usuário ou senha incorreto. Se esqueceu sua senha, acesse: " + Tela::do_player().ajustes().recovery_site +
         " para recuperá-la.";
}

}  // namespace core
