#pragma once
// The main login screen ("telaLogin"): the first login on a device and every later change of
// user. Every user type but students ("N") is accepted and recorded; a coordinator goes on to
// create the administrator password, everyone else to the download screen. The password goes
// into the credential store, never into the preference store or the log.

#include <string>

#include "platform/scene/component.h"

class telaLogin : public platform::Component {
  ESTANTE_COMPONENT(telaLogin)
 public:
  platform::Object* btCreate = nullptr;      // the login button
  platform::Object* inputUsuario = nullptr;  // holds the user-name input field
  platform::Object* inputSenha = nullptr;    // holds the password input field
  platform::Object* aviso = nullptr;         // notice area with a text label
  platform::Object* loading = nullptr;       // busy indicator
  std::string gPos4;                         // the user type of the last answer

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void send();
  void voltar();
  void espera();
  platform::Task<> send2();

 private:
  void registra(const std::string& usuario, const std::string& senha, const std::string& payload,
                const std::string& livros);
  void volta_ao_formulario();
};
