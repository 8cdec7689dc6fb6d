#pragma once
// The credential store: the login password (and any other secret) kept encrypted in the private
// data folder.
//
// The secrets are sealed with libsodium's secret box (XSalsa20-Poly1305) in credentials.sealed
// (mode 0600, written through a temporary file and a rename) under a random key. The key lives in
// the desktop's keystore (the Secret Service, the desktop counterpart of Android's keystore) when
// one answers within 2 seconds; an older key file found beside the secrets then moves into it and
// the file is removed. Without a keystore, or when it stops answering, the key stays in (or goes
// to) the key file credentials.key (mode 0600), said once in the log. The key is looked up on a
// thread of its own from open(), off the start path; the first use of the store waits for it.
// It protects against: the password in clear in the preference store, the log, a dump of the
// preferences, or a copy of the data folder (with the keystore); other users of the machine (file
// modes); a changed or garbled sealed file (the seal fails, the store reads as empty).
// It does not protect against: anyone who can read the data folder as this user or as root when
// the key file is in use, nor anyone who can read the running process's memory.
//
// Nothing of the store (names, values, key) is ever logged. Interface thread only.

#include <map>
#include <memory>
#include <string>

namespace platform::store {

class CredentialStore {
 public:
  enum class KeyPlace {
    Keystore,  // the desktop's keystore, the key file when none answers
    File,      // the key file only
  };

  // Opens the store in this folder (created if needed) and starts looking its key up, making the
  // key on first use. Null, with a log line, when the folder cannot be made. Unreadable secrets
  // are not an error: the store then starts empty.
  static std::unique_ptr<CredentialStore> open(const std::string& folder,
                                               KeyPlace place = KeyPlace::Keystore);

  struct Key;      // the sealing key
  struct Pending;  // the key's lookup; only open() can start one
  CredentialStore(std::string sealed_path, std::unique_ptr<Pending> pending);
  ~CredentialStore();
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // "" when there is no such secret.
  std::string secret(const std::string& name) const;
  // Stores the secret durably; false when it could not be written (the old value stays).
  bool set_secret(const std::string& name, const std::string& value);
  bool erase(const std::string& name);

  // Where the key is kept, once the lookup has ended (it waits for it).
  KeyPlace key_place() const;

 private:
  void settle() const;
  bool replace(std::map<std::string, std::string> changed);
  bool save(const std::map<std::string, std::string>& secrets);

  std::string m_sealed_path;
  mutable std::unique_ptr<Pending> m_pending;  // null once settled
  mutable std::unique_ptr<Key> m_key;  // null when no key could be had: every write fails
  mutable std::map<std::string, std::string> m_secrets;
  mutable KeyPlace m_place = KeyPlace::File;
};

}  // namespace platform::store
