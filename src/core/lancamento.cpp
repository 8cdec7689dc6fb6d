/*
 * Keeps named launch jobs in a list and runs them in order. Jobs stay listed after a run, so
 * running them again repeats them.
 */
#include "core/lancamento.h"

#include <utility>
#include <vector>

namespace core {

namespace {
// Built on first use, so a job can be added even during another file's static initialization.
std::vector<std::pair<std::string, std::function<void()>>>& conversoes() {
  static std::vector<std::pair<std::string, std::function<void()>>> lista;
  return lista;
}
}  // namespace

void adicionar_conversao_de_lancamento(const std::string& nome, std::function<void()> conversao) {
  for (auto& [n, fn] : conversoes()) {
    if (n == nome) {
      fn = std::move(conversao);
      return;
    }
  }
  conversoes().emplace_back(nome, std::move(conversao));
}

void executar_conversoes_de_lancamento() {
  for (auto& [nome, fn] : conversoes())
    if (fn) fn();
}

}  // namespace core
