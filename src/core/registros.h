#pragma once
// The JSON form of the saved records: one object per record, members named as the fields and in
// field order, no white space. Reading matches members by name; a missing member (or one of
// another kind) keeps the field's initial value and unknown members are ignored.

#include <functional>
#include <string>

#include "core/chaves.h"
#include <utility>

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"

namespace core::registros {

std::string escrever(const ControleInfos::Save& save);
std::string escrever(const ControleInfos::SaveDownload& save);
std::string escrever(const ControleLivros::Save& save);

// False, record untouched, when the text is not a JSON object.
bool ler(const std::string& texto, ControleInfos::Save& save);
bool ler(const std::string& texto, ControleInfos::SaveDownload& save);
bool ler(const std::string& texto, ControleLivros::Save& save);

// Writes the record's text under its key, flushes the store and logs the type name only.
void gravar(const chaves::Texto& chave, const std::string& texto, const std::string& linha_log);

// The shared load of every record: absent key -> criar(); a text that parses -> the record read
// (through ler_texto); otherwise the text is kept under chave + "_corrompido" (chaves::corrompido), logged by type
// name, and the record starts as for an absent key.
void carregar(const chaves::Texto& chave, const std::string& tipo,
              const std::function<bool(const std::string&)>& ler_texto,
              const std::function<void()>& criar);

// carregar for a record kept in `destino`: a stored text that reads replaces it whole.
template <typename R>
void carregar_em(const chaves::Texto& chave, const std::string& tipo, R& destino,
                 const std::function<void()>& criar) {
  carregar(
      chave, tipo,
      [&destino](const std::string& texto) {
        R lido;
        if (!ler(texto, lido)) return false;
        destino = std::move(lido);
        return true;
      },
      criar);
}

}  // namespace core::registros
