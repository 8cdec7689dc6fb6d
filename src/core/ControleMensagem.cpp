/*
 * Forwards the message box and the incorrect-user text to the core helpers that build them.
 */
#include "core/ControleMensagem.h"

#include "core/caixa_mensagem.h"
#include "core/textos.h"

std::string ControleMensagem::MsgUsuarioIncorreto() { return core::texto_usuario_incorreto(); }

platform::Object* ControleMensagem::InstanciaMsg(const std::string& msg) {
  return core::criar_caixa_mensagem(msg);
}
