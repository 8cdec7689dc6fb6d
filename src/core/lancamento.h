#pragma once
// Jobs that the launch screen runs right after it loads the saved records, before anything else.
// Higher subsystems add theirs when they register their components (the service subsystem adds
// the conversions of passwords kept in clear text by earlier versions). Core itself depends on
// none of them: this is how it calls them.

#include <functional>
#include <string>

namespace core {

// Adds (or replaces, by name) a launch job. Jobs run in the order they were first added.
void adicionar_conversao_de_lancamento(const std::string& nome, std::function<void()> conversao);
void executar_conversoes_de_lancamento();

}  // namespace core
