#pragma once
// Creating the device's administrator password ("telaPassword"), right after a coordinator's
// login. The password is stored hashed under "senha2" (service/senha_adm.h); then the screen
// goes on to "download" once the bookshelf has been seen, else back to "SD".

#include <string>

#include "platform/scene/component.h"

class telaPassword : public platform::Component {
  ESTANTE_COMPONENT(telaPassword)
 public:
  platform::Object* inputSenha1 = nullptr;
  platform::Object* inputSenha2 = nullptr;
  platform::Object* aviso = nullptr;
  platform::Object* telaBloqueio = nullptr;  // stops further input once the password is stored
  platform::Object* loading = nullptr;
  platform::Object* btCreate = nullptr;
  std::string senha1, senha2;

  static inline const std::string kErroSalvar = "Error 03: Falha ao salvar a senha.\nEntre em contato com a fundação.";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;

  void criaSenha();
  platform::Task<> daTempo();
};
