/*
 * Converts the two stored passwords one after the other, independently, so a failure of the first
 * does not stop the second. A step that fails leaves the old value where it was, and a later run
 * tries again. Once converted, a value is skipped.
 */
#include "service/password_migration.h"

#include <string>

#include "core/chaves.h"
#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/store/credentials.h"
#include "platform/store/preferences.h"
#include "service/senha_adm.h"

namespace service {

namespace {

void move_login_password(platform::store::Preferences& prefs, platform::store::CredentialStore* credentials) {
  std::string senha = prefs.string(chaves::senha.nome);
  if (senha.empty()) return;
  // A missing store counts as a failure. The preference is emptied only after the store reports
  // success, otherwise the password could be lost.
  if (!credentials || !credentials->set_secret(chaves::senha.nome, senha)) {
    platform::log::warn("CONVERSAO SENHA ::: login password kept in place, the credential store failed");
    return;
  }
  prefs.set_string(chaves::senha.nome, "");
  platform::log::info("CONVERSAO SENHA ::: login password moved to the credential store");
}

void hash_admin_password(platform::store::Preferences& prefs) {
  std::string guardada = prefs.string(chaves::senha2.nome);
  // Without the marker test a second run would hash the hash, and the real password would no
  // longer match.
  if (guardada.empty() || tem_marcador(guardada)) return;
  std::string hash = gera_hash_senha(guardada);
  // An empty result means hashing failed; writing it would erase the stored password.
  if (hash.empty()) {
    platform::log::warn("CONVERSAO SENHA ::: administrator password not hashed");
    return;
  }
  prefs.set_string(chaves::senha2.nome, hash);
  platform::log::info("CONVERSAO SENHA ::: administrator password hashed");
}

}  // namespace

void convert_stored_passwords(platform::store::Preferences& prefs, platform::store::CredentialStore* credentials) {
  move_login_password(prefs, credentials);
  hash_admin_password(prefs);
}

void convert_stored_passwords(const core::Tela& kit) {
  platform::Engine* engine = kit.engine();
  if (engine && engine->services().prefs) convert_stored_passwords(*engine->services().prefs, kit.credenciais());
}

}  // namespace service
