/*
 * Hashes and checks passwords and compares secrets with libsodium. Each entry point first goes
 * through sodium_ready(), and a library that cannot start gives an empty hash or a refusal, not a
 * match.
 */
#include "school-server/passwords.h"

#include <sodium.h>

#include <array>

namespace school_server {
namespace {

bool sodium_ready() {
  // The static runs sodium_init() once, even with several request threads. It returns 1 when
  // already initialised, so only a negative result is a failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string hash_password(std::string_view password, HashCost cost) {
  if (!sodium_ready()) return {};
  bool minimal = cost == HashCost::Minimal;
  unsigned long long ops =
      minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str(out.data(), password.data(), password.size(), ops, mem) != 0) return {};
  // The buffer is zero-padded text, so the string ends at the first NUL. Salt and cost are inside
  // it, which is why password_matches() needs no cost argument.
  return std::string(out.data());
}

bool password_matches(const std::string& hash, std::string_view password) {
  if (!sodium_ready() || hash.empty()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool same_secret(std::string_view a, std::string_view b) {
  if (!sodium_ready()) return false;
  // Hashing both first gives equal-length digests, so neither the length nor the position of the
  // first difference shows in the time taken.
  std::array<unsigned char, crypto_generichash_BYTES> da{}, db{};
  crypto_generichash(da.data(), da.size(), reinterpret_cast<const unsigned char*>(a.data()),
                     a.size(), nullptr, 0);
  crypto_generichash(db.data(), db.size(), reinterpret_cast<const unsigned char*>(b.data()),
                     b.size(), nullptr, 0);
  return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

}  // namespace school_server
