#include "platform/store/credentials.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/store/secret_box.h"

namespace platform::store {

struct CredentialStore::Key {
  secret_box::Key bytes;
  ~Key() { secret_box::wipe(bytes); }
};

namespace {

constexpr const char* kKeyFile = "/credentials.key";
constexpr const char* kSealedFile = "/credentials.sealed";

// A file of ours that someone widened is narrowed back to its owner.
void keep_owner_only(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) ::chmod(path.c_str(), 0600);
}

std::unique_ptr<CredentialStore::Key> new_key(const std::string& path) {
  auto key = std::make_unique<CredentialStore::Key>();
  key->bytes = secret_box::random_key();
  std::vector<std::uint8_t> bytes(key->bytes.begin(), key->bytes.end());
  const bool written = files::write_file(path, bytes, files::Access::OwnerOnly);
  std::fill(bytes.begin(), bytes.end(), 0);
  if (!written) return nullptr;
  return key;
}

std::unique_ptr<CredentialStore::Key> load_key(const std::string& path) {
  if (!files::exists(path)) return new_key(path);
  std::optional<std::vector<std::uint8_t>> bytes = files::read_bytes(path);
  if (!bytes) return nullptr;
  if (bytes->size() != secret_box::kKeySize) {
    log::warn("CREDENTIALS ::: the key file is unusable; a new key replaces it and stored secrets are lost");
    return new_key(path);
  }
  keep_owner_only(path);
  auto key = std::make_unique<CredentialStore::Key>();
  std::copy(bytes->begin(), bytes->end(), key->bytes.begin());
  std::fill(bytes->begin(), bytes->end(), 0);
  return key;
}

std::map<std::string, std::string> load_secrets(const secret_box::Key& key, const std::string& path) {
  if (!files::exists(path)) return {};
  keep_owner_only(path);
  std::optional<std::vector<std::uint8_t>> sealed = files::read_bytes(path);
  std::optional<std::string> plain = sealed ? secret_box::unseal(key, *sealed) : std::nullopt;
  std::optional<secret_box::Secrets> secrets = plain ? secret_box::decode(*plain) : std::nullopt;
  if (plain) secret_box::wipe(*plain);
  if (!secrets) {
    log::warn("CREDENTIALS ::: the sealed file cannot be read; the store starts empty");
    return {};
  }
  return std::move(*secrets);
}

void wipe_all(std::map<std::string, std::string>& secrets) {
  for (auto& [name, value] : secrets) secret_box::wipe(value);
}

}  // namespace

std::unique_ptr<CredentialStore> CredentialStore::open(const std::string& folder) {
  if (!secret_box::ready()) {
    log::error("CREDENTIALS ::: the cryptography library did not start");
    return nullptr;
  }
  if (!files::create_directories(folder)) {
    log::error("CREDENTIALS ::: cannot create the folder " + folder);
    return nullptr;
  }
  std::unique_ptr<Key> key = load_key(folder + kKeyFile);
  if (!key) {
    log::error("CREDENTIALS ::: cannot read or write the key file in " + folder);
    return nullptr;
  }
  std::string sealed_path = folder + kSealedFile;
  auto secrets = load_secrets(key->bytes, sealed_path);
  return std::make_unique<CredentialStore>(std::move(sealed_path), std::move(key), std::move(secrets));
}

CredentialStore::CredentialStore(std::string sealed_path, std::unique_ptr<Key> key,
                                 std::map<std::string, std::string> secrets)
    : m_sealed_path(std::move(sealed_path)), m_key(std::move(key)), m_secrets(std::move(secrets)) {}

CredentialStore::~CredentialStore() { wipe_all(m_secrets); }

std::string CredentialStore::secret(const std::string& name) const {
  auto found = m_secrets.find(name);
  return found == m_secrets.end() ? std::string() : found->second;
}

bool CredentialStore::set_secret(const std::string& name, const std::string& value) {
  auto changed = m_secrets;
  changed[name] = value;
  return replace(std::move(changed));
}

bool CredentialStore::erase(const std::string& name) {
  if (!m_secrets.contains(name)) return true;
  auto changed = m_secrets;
  changed.erase(name);
  return replace(std::move(changed));
}

// Writes the changed secrets and keeps them once they are on disk; the copy left over is wiped.
bool CredentialStore::replace(std::map<std::string, std::string> changed) {
  const bool saved = save(changed);
  if (saved) m_secrets.swap(changed);
  wipe_all(changed);
  return saved;
}

bool CredentialStore::save(const std::map<std::string, std::string>& secrets) {
  std::string plain = secret_box::encode(secrets);
  const std::vector<std::uint8_t> sealed = secret_box::seal(m_key->bytes, plain);
  secret_box::wipe(plain);
  if (files::write_file(m_sealed_path, sealed, files::Access::OwnerOnly)) return true;
  log::error("CREDENTIALS ::: cannot write the sealed file");
  return false;
}

}  // namespace platform::store
