#pragma once
// The device's administrator password, kept under "senha2" as libsodium's Argon2id string
// ("$argon2id$v=19$m=...,t=...,p=1$<salt>$<hash>"): a random salt and a slow one-way hash in one
// text, its "$argon2id$" prefix the marker of the form. "" means no password is set. A value
// without the marker is a clear-text password an earlier version left; the launch converts it.
// Neither the password nor its hash is ever logged.

#include <string>
#include <string_view>

namespace service {

enum class CustoHash {
  Interativo,  // the application's: about 70 ms and 64 MiB per hash or check
  Minimo,      // for tests only: still a real, checkable hash
};

// The cost new hashes are made with; Interativo unless a test lowers it.
void define_custo_hash(CustoHash custo);
CustoHash custo_hash();

inline constexpr std::string_view kMarcadorHash = "$argon2id$";

bool tem_marcador(std::string_view guardado);

// The hashed form of the password; "" when hashing failed (out of memory).
std::string gera_hash_senha(std::string_view senha);

// The check: the typed text is not "", a password is stored, and it matches the stored hash.
// A stored value without the marker never matches: the launch has converted such values.
bool confere_senha(std::string_view digitada, const std::string& guardado);

}  // namespace service
