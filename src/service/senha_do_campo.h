#pragma once
// The administrator password check that the password panels share: the text of a password field
// against the password stored under "senha2" (service/senha_adm.h).

#include <string>

namespace platform {
class Object;
}
namespace core {
class Tela;
}

namespace service {

enum class ConferenciaAdm {
  SemCampo,    // no input field or no preference store: the panel shows its read error
  Confere,     // the typed text is the stored password
  SemSenha,    // no password is stored
  NaoConfere,  // a password is stored and the typed text is not it
};

// Checks the password typed into `campo` (the object's own input field, else the first below);
// the typed text goes to `digitada` unless the check is SemCampo.
ConferenciaAdm confere_senha_do_campo(const core::Tela& kit, platform::Object* campo, std::string& digitada);

}  // namespace service
