/*
 * Turns a password into a self-describing Argon2id string and checks a typed one against it. Both
 * paths bring libsodium up first and answer a plain failure value, "" or false, when it cannot
 * start. The cost is a process-wide setting that only hashing reads: a check takes its cost from
 * the stored string, so changing the setting leaves older hashes checkable.
 */
#include "service/senha_adm.h"

#include <sodium.h>

#include <vector>

namespace service {

namespace {

CustoHash g_custo = CustoHash::Interativo;

// sodium_init() is cheap once done (it answers 1), so every use asks it.
bool sodium_pronto() { return sodium_init() >= 0; }

}  // namespace

void define_custo_hash(CustoHash custo) { g_custo = custo; }
CustoHash custo_hash() { return g_custo; }

bool tem_marcador(std::string_view guardado) { return guardado.substr(0, kMarcadorHash.size()) == kMarcadorHash; }

std::string gera_hash_senha(std::string_view senha) {
  if (!sodium_pronto()) return {};
  unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  std::size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (g_custo == CustoHash::Minimo) {
    ops = crypto_pwhash_OPSLIMIT_MIN;
    mem = crypto_pwhash_MEMLIMIT_MIN;
  }
  std::vector<char> saida(crypto_pwhash_STRBYTES);
  if (crypto_pwhash_str_alg(saida.data(), senha.data(), senha.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  // The text ends at its first NUL inside a fixed-size buffer, so the string is built from the
  // pointer and not from the buffer's length.
  return std::string(saida.data());
}

bool confere_senha(std::string_view digitada, const std::string& guardado) {
  if (digitada.empty() || guardado.empty() || !tem_marcador(guardado) || !sodium_pronto()) return false;
  return crypto_pwhash_str_verify(guardado.c_str(), digitada.data(), digitada.size()) == 0;
}

}  // namespace service
