#pragma once
// Secrets of the server: user passwords are kept only as Argon2id hashes, and the select access
// key is compared in constant time.

#include <string>
#include <string_view>

namespace school_server {

enum class HashCost {
  Interactive,  // for real accounts: about 70 ms and 64 MiB per hash or check
  Minimal,      // for tests: still a real, checkable hash
};

// The crypto_pwhash_str text of the password ("$argon2id$..."); empty when hashing failed.
std::string hash_password(std::string_view password, HashCost cost);

bool password_matches(const std::string& hash, std::string_view password);

// Whether the two secrets are equal, in a time that depends on neither content nor length.
bool same_secret(std::string_view a, std::string_view b);

}  // namespace school_server
