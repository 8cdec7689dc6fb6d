#include "service/senha_do_campo.h"

#include "core/Prefs.h"
#include "service/senha_adm.h"
#include "service/tela.h"

namespace service {

ConferenciaAdm confere_senha_do_campo(platform::Object* objeto, std::string& digitada) {
  if (!campo(objeto) || !Prefs::store()) return ConferenciaAdm::SemCampo;
  digitada = texto_do_campo(objeto);
  std::string guardada = Prefs::GetString("senha2");
  if (confere_senha(digitada, guardada)) return ConferenciaAdm::Confere;
  return guardada.empty() ? ConferenciaAdm::SemSenha : ConferenciaAdm::NaoConfere;
}

}  // namespace service
