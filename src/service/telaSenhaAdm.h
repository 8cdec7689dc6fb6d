#pragma once
// The administrator password check before the exams ("telaSenhaAdm"); it also routes back to a
// download that waits for a confirmation.

#include <string>

#include "platform/scene/component.h"

class telaSenhaAdm : public platform::Component {
  ESTANTE_COMPONENT(telaSenhaAdm)
 public:
  platform::Object* inputSenha1 = nullptr;  // the password field
  platform::Object* inputSenha2 = nullptr;  // unused on this screen
  platform::Object* aviso = nullptr;
  platform::Object* telaBloqueio = nullptr;
  platform::Object* loading = nullptr;
  platform::Object* btCreate = nullptr;
  platform::Object* textoLoading = nullptr;  // error label
  std::string senha1;

  static inline const std::string kErroLeitura = "Error 03: Falha ao salvar a senha.\nEntre em contato com a fundação.";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;

  void criaSenha();
  void voltar();
  void VoltaTelaLogin();
  platform::Task<> daTempo();
};
