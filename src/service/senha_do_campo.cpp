/*
 * Reads a typed password and the stored hash and sorts the outcome into four cases.
 */
#include "service/senha_do_campo.h"

#include "core/kit.h"
#include "service/senha_adm.h"

namespace service {

ConferenciaAdm confere_senha_do_campo(const core::Tela& kit, platform::Object* objeto, std::string& digitada) {
  if (!core::campo(objeto) || !kit.tem_preferencias()) return ConferenciaAdm::SemCampo;
  digitada = core::texto_do_campo(objeto);
  std::string guardada = kit.le(chaves::senha2);
  // Only a failed match needs the stored text again: an empty field gives SemSenha when nothing is
  // stored, else NaoConfere.
  if (confere_senha(digitada, guardada)) return ConferenciaAdm::Confere;
  return guardada.empty() ? ConferenciaAdm::SemSenha : ConferenciaAdm::NaoConfere;
}

}  // namespace service
