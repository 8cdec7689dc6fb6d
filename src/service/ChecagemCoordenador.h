#pragma once
// What the three coordinator checks share (VerificaUsuario, Login2, LoginVideo): a name and a
// password field, an inline notice, a confirm button, a busy indicator and a back button, and
// the check itself. Only a user of type "O" passes; each check says what refusal, a user of
// another type and a coordinator lead to.
//
// A host screen's design carries the panel like this (assets/scenes/telaSenhaLogin2.json is a
// whole example; VerificaUsuario adds "CanvasSenha" and "TrocaArmz", Login2 "Canvas",
// "CenaDownload" and "CenaMeusVideo"):
//   { "type": "Login2", "Usuario": "Usuario", "Senha": "Senha", "Aviso": "Aviso", "BTOK": "BTOK",
//     "Loading": "Loading", "BotaoVoltar": "BotaoVoltar", "Canvas": "Canvas" }
// with "Usuario" and "Senha" InputFields, "Aviso" a Label (inactive), "BTOK" a Button bound to
// "Login2.CliqueOk", "BotaoVoltar" a Button bound to "Login2.Voltar", "Loading" inactive.
// The check does not show "Loading" while the request runs, only once a user is accepted.

#include <string>

#include "platform/scene/component.h"
#include "service/pedidos.h"

namespace platform {
class Button;
class InputField;
}  // namespace platform

class ChecagemCoordenador : public platform::Component {
 public:
  platform::InputField* Usuario = nullptr;
  platform::InputField* Senha = nullptr;
  platform::Object* Aviso = nullptr;  // with a text label
  platform::Object* BTOK = nullptr;
  platform::Object* Loading = nullptr;
  platform::Button* BotaoVoltar = nullptr;

  static inline const std::string kErroConexao = "Error 11: Erro de conexão.";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  // Hides the confirm button, locks the back button and starts the check; every answer unlocks it.
  void CliqueOk();
  platform::Task<> VerificaSenha();

 protected:
  virtual bool preenche_usuario() const { return true; }
  virtual service::Falhas falhas() const { return service::Falhas::Todas; }
  virtual void recusado() = 0;
  virtual void nao_coordenador() = 0;
  virtual void coordenador() = 0;

  void mostra_aviso(const std::string& texto);
  void limpa_aviso();

 private:
  platform::Task<> falha_de_conexao();
  platform::Task<> outro_tipo();
  void libera_voltar(bool sim);
};
