#pragma once
// The message box both message classes show: an instance of the template "CanvasMensagem" on top
// of the current screen, with the text in "BoxMsg/TxtMsg" and every "BoxMsg/BtnOk" closing it.

#include <functional>
#include <string>

namespace platform {
class Object;
}

namespace core {

// Null when there is no engine or the template cannot be read; missing children only leave the
// box without text or without a working button. antes_de_fechar runs when OK is pressed, before
// the box goes.
platform::Object* criar_caixa_mensagem(const std::string& msg,
                                       std::function<void()> antes_de_fechar = {});

}  // namespace core
