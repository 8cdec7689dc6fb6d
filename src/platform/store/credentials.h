#pragma once
// The credential store: the login password (and any other secret) kept encrypted in the private
// data folder.
//
// This is the desktop stand-in for Android's keystore. The secrets are sealed with libsodium's
// secret box (XSalsa20-Poly1305) under a random key kept in a key file beside them; both files
// are mode 0600 and written through a temporary file and a rename.
// It protects against: the password in clear in the preference store, the log, a dump of the
// preferences, or a copy of the sealed file alone; other users of the machine (file modes); a
// changed or garbled sealed file (the seal fails, the store reads as empty).
// It does not protect against: anyone who can read the data folder as this user or as root (the
// key lies next to the secrets), or who can read the running process's memory. The Android
// backend keeps the key in the platform keystore instead, where it cannot be copied out.
//
// Nothing of the store (names, values, key) is ever logged. Interface thread only.

#include <map>
#include <memory>
#include <string>

namespace platform::store {

class CredentialStore {
 public:
  // Opens the store in this folder (created if needed), making its key on first use. Null, with a
  // log line, when the folder or the key file cannot be used. Unreadable secrets are not an
  // error: the store then starts empty.
  static std::unique_ptr<CredentialStore> open(const std::string& folder);

  struct Key;  // the sealing key; only open() can make one
  CredentialStore(std::string sealed_path, std::unique_ptr<Key> key, std::map<std::string, std::string> secrets);
  ~CredentialStore();
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // "" when there is no such secret.
  std::string secret(const std::string& name) const;
  // Stores the secret durably; false when it could not be written (the old value stays).
  bool set_secret(const std::string& name, const std::string& value);
  bool erase(const std::string& name);

 private:
  bool replace(std::map<std::string, std::string> changed);
  bool save(const std::map<std::string, std::string>& secrets);

  std::string m_sealed_path;
  std::unique_ptr<Key> m_key;
  std::map<std::string, std::string> m_secrets;
};

}  // namespace platform::store
