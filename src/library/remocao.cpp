/*
 * Finds the removal behaviour by name among the cover's components and calls its handler,
 * returning true after the first call. A cover already being destroyed is treated as no cover.
 */
#include "library/remocao.h"

#include <cstring>

#include "platform/host/log.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace library {

bool chama_remocao(platform::Object* capa) {
  if (!capa || capa->destroying()) {
    platform::log::warn("APAGA LIVRO ::: nenhuma capa escolhida");
    return false;
  }
  for (auto& c : capa->components()) {
    // Compares the characters, since equal type names may sit at different addresses.
    if (std::strcmp(c->type(), kTipoRemocao) != 0) continue;
    if (const platform::Handlers::Fn* apagar = c->handler_table().find(kHandlerRemocao)) {
      (*apagar)(platform::Value::none());
      return true;
    }
  }
  platform::log::warn("APAGA LIVRO ::: a capa " + capa->name() + " nao tem " + kTipoRemocao);
  return false;
}

}  // namespace library
