#pragma once
// The launch conversion of passwords that earlier versions kept in clear text. The launch
// screen calls convert_stored_passwords() right after it has loaded the saved records:
//   1. a login password left in the preference key "senha" moves into the credential store
//      under "senha", and the key is written "" (only once the store has kept it);
//   2. an administrator password in "senha2" without the hash marker is replaced by its
//      hashed form under the same key.
// Values are never logged.

namespace platform {
namespace store {
class Preferences;
class CredentialStore;
}  // namespace store
}  // namespace platform

namespace core {
class Tela;
}

namespace service {

// On the running engine's services (prefs and credentials).
void convert_stored_passwords(const core::Tela& kit);
void convert_stored_passwords(platform::store::Preferences& prefs, platform::store::CredentialStore* credentials);

}  // namespace service
