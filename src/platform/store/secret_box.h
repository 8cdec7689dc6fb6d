#pragma once
// Sealing of the credential store's contents (private to the store): libsodium's secret box with
// a random nonce in front of each sealed text, and the plain layout of the secrets inside it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::store::secret_box {

constexpr std::size_t kKeySize = 32;  // crypto_secretbox_KEYBYTES, checked in secret_box.cpp
using Key = std::array<std::uint8_t, kKeySize>;
using Secrets = std::map<std::string, std::string>;

bool ready();  // libsodium initialised (safe to call again)
Key random_key();

std::vector<std::uint8_t> seal(const Key& key, const std::string& plain);
// Empty when the sealed bytes are too short, changed, or sealed with another key.
std::optional<std::string> unseal(const Key& key, const std::vector<std::uint8_t>& sealed);

// Secrets as bytes: a version byte, then per secret the name's and the value's length (4 bytes,
// little-endian) each followed by its bytes.
std::string encode(const Secrets& secrets);
std::optional<Secrets> decode(const std::string& plain);

// Overwrites memory that held a secret before it is released.
void wipe(std::string& text);
void wipe(Key& key);

}  // namespace platform::store::secret_box
