#pragma once
// The administrator password check before a removal: a panel on the bookshelf. The password
// field is the object named "campoSenha". A confirmed password asks the bookshelf to remove the
// chosen book ("ApagarLivro" = "S") and closes the panel.

#include "platform/scene/component.h"

class VerificaSenhaAdm : public platform::Component {
  ESTANTE_COMPONENT(VerificaSenhaAdm)
 public:
  platform::Object* textoLoad = nullptr;  // error label
  platform::Object* aviso = nullptr;      // with a text label
  platform::Object* telaBloqueio = nullptr;
  platform::Object* canvasLivros = nullptr;    // the bookshelf's main panel
  platform::Object* canvasSenhaAdm = nullptr;  // the panel that holds this check
  platform::Object* loading = nullptr;

  static inline const std::string kCampoSenha = "campoSenha";
  static inline const std::string kSenhaInvalida = "Senha inválida.";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;

  void VerificaSenha();
  void Voltar();
  platform::Task<> tempo();
};
