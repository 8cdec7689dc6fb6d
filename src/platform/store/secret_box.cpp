/*
 * Turns a map of secrets into bytes and encrypts them with a key, and back again. Storing runs
 * encode() then seal(); loading runs unseal() then decode(), and both loading steps answer with
 * nullopt on input they cannot accept. ready() has to succeed before the other libsodium calls.
 */
#include "platform/store/secret_box.h"

#include <sodium.h>

namespace platform::store::secret_box {

static_assert(kKeySize == crypto_secretbox_KEYBYTES);

namespace {

constexpr std::uint8_t kVersion = 1;

// Lowest byte first: 300 is 0x012C and becomes 2C 01 00 00. The length must fit in 32 bits.
void put_length(std::string& out, std::size_t length) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((length >> shift) & 0xff);
}

// Reads a length-prefixed piece at `at`, moving past it; empty when the bytes run out.
std::optional<std::string> take_piece(const std::string& in, std::size_t& at) {
  // `at` never passes the end, so the subtraction cannot wrap; adding a length read from the bytes
  // to `at` could.
  if (in.size() - at < 4) return std::nullopt;
  std::size_t length = 0;
  for (int i = 0; i < 4; ++i) length |= static_cast<std::size_t>(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
  at += 4;
  if (in.size() - at < length) return std::nullopt;
  std::string piece = in.substr(at, length);
  at += length;
  return piece;
}

}  // namespace

// sodium_init() returns 0 the first time, 1 when already initialised and -1 on failure.
bool ready() { return sodium_init() >= 0; }

Key random_key() {
  Key key;
  crypto_secretbox_keygen(key.data());
  return key;
}

// The layout is nonce (24 bytes), authentication tag (16), then ciphertext, so 5 bytes of text
// give 45.
std::vector<std::uint8_t> seal(const Key& key, const std::string& plain) {
  std::vector<std::uint8_t> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  std::uint8_t* nonce = sealed.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), nonce, key.data());
  return sealed;
}

std::optional<std::string> unseal(const Key& key, const std::vector<std::uint8_t>& sealed) {
  constexpr std::size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // Keeps the size subtraction below from wrapping; exactly 40 bytes is a sealed empty text.
  if (sealed.size() < overhead) return std::nullopt;
  std::string plain(sealed.size() - overhead, '\0');
  const std::uint8_t* nonce = sealed.data();
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 sealed.size() - crypto_secretbox_NONCEBYTES, nonce, key.data()) != 0)
    return std::nullopt;
  return plain;
}

// One secret "a" with value "xy" takes 1 + 4 + 1 + 4 + 2 = 12 bytes.
std::string encode(const Secrets& secrets) {
  std::string out(1, static_cast<char>(kVersion));
  for (const auto& [name, value] : secrets) {
    put_length(out, name.size());
    out += name;
    put_length(out, value.size());
    out += value;
  }
  return out;
}

std::optional<Secrets> decode(const std::string& plain) {
  if (plain.empty() || static_cast<std::uint8_t>(plain[0]) != kVersion) return std::nullopt;
  Secrets secrets;
  std::size_t at = 1;
  while (at < plain.size()) {
    std::optional<std::string> name = take_piece(plain, at);
    std::optional<std::string> value = name ? take_piece(plain, at) : std::nullopt;
    // Also catches a name without its value. The version byte alone decodes to an empty map.
    if (!value) return std::nullopt;
    secrets[std::move(*name)] = std::move(*value);
  }
  return secrets;
}

void wipe(std::string& text) {
  // sodium_memzero is not optimised away as a plain memset may be. It runs before clear(), which
  // sets the size to 0.
  sodium_memzero(text.data(), text.size());
  text.clear();
}

void wipe(Key& key) { sodium_memzero(key.data(), key.size()); }

}  // namespace platform::store::secret_box
