/*
 * Opens a folder's encrypted secrets and rewrites them as a whole on every change. open() checks
 * the folder, then starts find_key() on another thread, which returns an Opened: the key, the
 * decoded secrets and where the key is kept. The public calls go through settle() first, which
 * waits for that result and moves it into the members, so they work on plain memory afterwards.
 * Changes are made on a copy of the map, which replaces m_secrets only after save() has sealed and
 * written it.
 */
#include "platform/store/credentials.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/store/keystore.h"
#include "platform/store/secret_box.h"

namespace platform::store {

// The destructor wipes the bytes, so dropping or resetting a unique_ptr<Key> is enough to clear a
// key, including candidates that were not taken.
struct CredentialStore::Key {
  secret_box::Key bytes;
  ~Key() { secret_box::wipe(bytes); }
};

namespace {

// The lookup's whole result, passed from its thread to settle(). Default-constructed it means no
// key, no secrets and KeyPlace::File; only a completed with_keystore() changes the place.
struct Opened {
  std::unique_ptr<CredentialStore::Key> key;
  std::map<std::string, std::string> secrets;
  CredentialStore::KeyPlace place = CredentialStore::KeyPlace::File;
};

}  // namespace

struct CredentialStore::Pending {
  std::future<Opened> found;
};

namespace {

using Key = CredentialStore::Key;
using KeyPlace = CredentialStore::KeyPlace;

constexpr const char* kKeyFile = "/credentials.key";
constexpr const char* kSealedFile = "/credentials.sealed";
// One allowance for the whole keystore exchange: find() and a following store() share the deadline
// made from it.
constexpr std::chrono::seconds kKeystoreWait{2};

// A file of ours that someone widened is narrowed back to its owner.
void keep_owner_only(const std::string& path) {
  struct stat info {};
  // 077 selects the group and other bits: 0644 leaves 044 and is reset to 0600, while 0600 leaves
  // 0 and is not touched.
  if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) ::chmod(path.c_str(), 0600);
}

std::unique_ptr<Key> random_key() {
  auto key = std::make_unique<Key>();
  key->bytes = secret_box::random_key();
  return key;
}

bool write_key_file(const std::string& path, const Key& key) {
  std::vector<std::uint8_t> bytes(key.bytes.begin(), key.bytes.end());
  const bool written = files::write_file(path, bytes, files::Access::OwnerOnly);
  std::fill(bytes.begin(), bytes.end(), 0);
  return written;
}

// The key file's key; null when there is none or it is not a key.
std::unique_ptr<Key> read_key_file(const std::string& path) {
  if (!files::exists(path)) return nullptr;
  std::optional<std::vector<std::uint8_t>> bytes = files::read_bytes(path);
  // A wrong length is treated like a failed read, which also guarantees that the copy below fits
  // the key exactly.
  if (!bytes || bytes->size() != secret_box::kKeySize) {
    if (bytes) std::fill(bytes->begin(), bytes->end(), 0);
    log::warn("CREDENTIALS ::: the key file is unusable; a new key replaces it and stored secrets are lost");
    return nullptr;
  }
  keep_owner_only(path);
  auto key = std::make_unique<Key>();
  std::copy(bytes->begin(), bytes->end(), key->bytes.begin());
  std::fill(bytes->begin(), bytes->end(), 0);
  return key;
}

// The keystore keeps text: the key in hexadecimal.
std::string key_text(const Key& key) {
  // Two digits per byte plus the terminating zero that sodium_bin2hex writes; pop_back() then
  // drops that zero from the string.
  std::string text(secret_box::kKeySize * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), key.bytes.data(), key.bytes.size());
  text.pop_back();
  return text;
}

std::unique_ptr<Key> key_of_text(std::string& text) {
  auto key = std::make_unique<Key>();
  std::size_t length = 0;
  // With no end pointer, sodium_hex2bin fails on trailing characters that are not hexadecimal, and
  // it fails when the digits overflow the key. The length check refuses a text that is too short.
  const bool ok = sodium_hex2bin(key->bytes.data(), key->bytes.size(), text.data(), text.size(), nullptr,
                                 &length, nullptr) == 0 &&
                  length == secret_box::kKeySize;
  // Wipes the caller's string whether or not it parsed, so the text cannot be used again after
  // this call.
  secret_box::wipe(text);
  return ok ? std::move(key) : nullptr;
}

// The secrets the key opens; nullopt when there is a sealed file it does not open.
std::optional<secret_box::Secrets> unseal_with(const Key& key, const std::optional<std::vector<std::uint8_t>>& sealed) {
  // No sealed file gives an empty map, which counts as success; nullopt is kept for a file that
  // fails to unseal or to decode.
  if (!sealed) return secret_box::Secrets{};
  std::optional<std::string> plain = secret_box::unseal(key.bytes, *sealed);
  std::optional<secret_box::Secrets> secrets = plain ? secret_box::decode(*plain) : std::nullopt;
  if (plain) secret_box::wipe(*plain);
  return secrets;
}

std::optional<std::vector<std::uint8_t>> read_sealed(const std::string& path) {
  if (!files::exists(path)) return std::nullopt;
  keep_owner_only(path);
  // A file that exists but cannot be read becomes empty bytes, not nullopt, so it is not mistaken
  // for a store that has no sealed file yet.
  return files::read_bytes(path).value_or(std::vector<std::uint8_t>{});
}

// Takes the first candidate key that opens the sealed file (every one does when there is none).
bool take_opening_key(std::vector<std::unique_ptr<Key>>& candidates,
                      const std::optional<std::vector<std::uint8_t>>& sealed, Opened& opened) {
  for (std::unique_ptr<Key>& candidate : candidates) {
    if (!candidate) continue;
    if (std::optional<secret_box::Secrets> secrets = unseal_with(*candidate, sealed)) {
      // Moving the key out leaves a null in the list, which is how with_keystore() learns which
      // candidate was taken.
      opened.key = std::move(candidate);
      opened.secrets = std::move(*secrets);
      return true;
    }
  }
  return false;
}

void unreadable_secrets() { log::warn("CREDENTIALS ::: the sealed file cannot be read; the store starts empty"); }

Opened with_key_file(const std::string& folder) {
  Opened opened;
  const std::string key_path = folder + kKeyFile;
  std::vector<std::unique_ptr<Key>> candidates;
  candidates.push_back(read_key_file(key_path));
  if (take_opening_key(candidates, read_sealed(folder + kSealedFile), opened)) return opened;
  // Silent on a first run, when there is neither a key nor a sealed file.
  if (candidates[0] || files::exists(folder + kSealedFile)) unreadable_secrets();
  opened.key = random_key();
  if (!write_key_file(key_path, *opened.key)) {
    log::error("CREDENTIALS ::: cannot write the key file in " + folder);
    // A key that could not be saved is dropped, so nothing gets sealed under a key that the next
    // start would not have. Without a key, save() refuses every write.
    opened.key.reset();
  }
  return opened;
}

// The keystore's key, or the key file's moved into it. Nullopt when the keystore did not answer
// (or refused the key): the key file then serves.
std::optional<Opened> with_keystore(const std::string& folder) {
  const keystore::Deadline deadline = std::chrono::steady_clock::now() + kKeystoreWait;
  keystore::Lookup found = keystore::find(folder, deadline);
  if (found.answer == keystore::Answer::NoAnswer) return std::nullopt;
  const std::string key_path = folder + kKeyFile;
  std::vector<std::unique_ptr<Key>> candidates;
  // The keystore's key goes first: with no sealed file the first non-null candidate wins, so it is
  // preferred over the key file's.
  candidates.push_back(found.answer == keystore::Answer::Found ? key_of_text(found.value) : nullptr);
  const bool had_keystore_key = candidates[0] != nullptr;
  candidates.push_back(read_key_file(key_path));
  const bool had_file_key = candidates[1] != nullptr;
  Opened opened;
  const std::optional<std::vector<std::uint8_t>> sealed = read_sealed(folder + kSealedFile);
  if (!take_opening_key(candidates, sealed, opened)) {
    if (sealed) unreadable_secrets();
    opened.key = random_key();
  }
  // For example, if the keystore's key fails and the file's key opens the secrets, candidates[0]
  // is still set, this is false, and the file's key is stored over the old one.
  const bool keystore_holds_it = had_keystore_key && candidates[0] == nullptr;  // the keystore's key was taken
  if (!keystore_holds_it) {
    std::string text = key_text(*opened.key);
    const bool stored = keystore::store(folder, text, deadline);
    secret_box::wipe(text);
    // Leaves before the key file is removed, so with_key_file() can still read it.
    if (!stored) return std::nullopt;
  }
  // Reached only once the keystore holds the key in use; removing the file earlier could lose the
  // only copy.
  if (files::exists(key_path)) {
    files::remove_file(key_path);
    if (had_file_key && !keystore_holds_it) log::info("CREDENTIALS ::: the key file moved into the keystore");
  }
  opened.place = KeyPlace::Keystore;
  return opened;
}

Opened find_key(const std::string& folder, KeyPlace place) {
  if (place == KeyPlace::Keystore) {
    if (std::optional<Opened> opened = with_keystore(folder)) return std::move(*opened);
    static std::once_flag said;
    // Said once per process, however many stores are opened.
    std::call_once(said, [] { log::info("CREDENTIALS ::: no keystore answered; the key stays in the key file"); });
  }
  return with_key_file(folder);
}

void wipe_all(std::map<std::string, std::string>& secrets) {
  for (auto& [name, value] : secrets) secret_box::wipe(value);
}

}  // namespace

std::unique_ptr<CredentialStore> CredentialStore::open(const std::string& folder, KeyPlace place) {
  if (!secret_box::ready()) {
    log::error("CREDENTIALS ::: the cryptography library did not start");
    return nullptr;
  }
  if (!files::create_directories(folder) || !files::is_directory(folder)) {
    log::error("CREDENTIALS ::: cannot create the folder " + folder);
    return nullptr;
  }
  auto pending = std::make_unique<Pending>();
  // Folder and place are captured by value because the thread can outlive this call and its
  // reference parameter.
  pending->found = std::async(std::launch::async, [folder, place] {
    try {
      return find_key(folder, place);
    } catch (const std::exception& exception) {  // allocation failures and the like: no key
      // Caught here because the future would otherwise rethrow it from settle(), in whichever call
      // used the store first. The empty Opened makes reads return "" and writes fail.
      log::error(std::string("CREDENTIALS ::: the key lookup failed: ") + exception.what());
      return Opened{};
    }
  });
  return std::make_unique<CredentialStore>(folder + kSealedFile, std::move(pending));
}

CredentialStore::CredentialStore(std::string sealed_path, std::unique_ptr<Pending> pending)
    : m_sealed_path(std::move(sealed_path)), m_pending(std::move(pending)) {}

CredentialStore::~CredentialStore() {
  // Waits for a lookup still running, so that the secrets it brings are in m_secrets and get wiped
  // too.
  settle();
  wipe_all(m_secrets);
}

void CredentialStore::settle() const {
  // A future gives its result only once, so m_pending being null marks the store as settled. The
  // method is const, and the members mutable, so that reads can trigger it.
  if (!m_pending) return;
  Opened opened = m_pending->found.get();
  m_pending.reset();
  m_key = std::move(opened.key);
  m_secrets = std::move(opened.secrets);
  m_place = opened.place;
}

CredentialStore::KeyPlace CredentialStore::key_place() const {
  settle();
  return m_place;
}

std::string CredentialStore::secret(const std::string& name) const {
  settle();
  auto found = m_secrets.find(name);
  // A secret stored as "" and a missing one look the same to the caller.
  return found == m_secrets.end() ? std::string() : found->second;
}

bool CredentialStore::set_secret(const std::string& name, const std::string& value) {
  settle();
  auto changed = m_secrets;
  changed[name] = value;
  return replace(std::move(changed));
}

bool CredentialStore::erase(const std::string& name) {
  settle();
  // Erasing an unknown name succeeds without writing, even when there is no key.
  if (!m_secrets.contains(name)) return true;
  auto changed = m_secrets;
  changed.erase(name);
  return replace(std::move(changed));
}

// Writes the changed secrets and keeps them once they are on disk; the copy left over is wiped.
bool CredentialStore::replace(std::map<std::string, std::string> changed) {
  const bool saved = save(changed);
  // After the swap, changed holds the old values; after a failed save it still holds the refused
  // ones. Either way the wipe below clears the set that is not kept.
  if (saved) m_secrets.swap(changed);
  wipe_all(changed);
  return saved;
}

bool CredentialStore::save(const std::map<std::string, std::string>& secrets) {
  if (!m_key) {
    log::error("CREDENTIALS ::: no key to seal with");
    return false;
  }
  std::string plain = secret_box::encode(secrets);
  const std::vector<std::uint8_t> sealed = secret_box::seal(m_key->bytes, plain);
  // Wiped before the write, so the plain text is cleared whether the write succeeds or fails.
  secret_box::wipe(plain);
  if (files::write_file(m_sealed_path, sealed, files::Access::OwnerOnly)) return true;
  log::error("CREDENTIALS ::: cannot write the sealed file");
  return false;
}

}  // namespace platform::store
