#pragma once
// Message texts built from the settings.

#include <string>

namespace core {

// "Usuário ou senha incorreto. Se esqueceu sua senha, acesse: " + the password-recovery site
// + " para recuperá-la."
std::string texto_usuario_incorreto();

}  // namespace core
