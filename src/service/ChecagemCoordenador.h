#pragma once
// What the three coordinator checks share (VerificaUsuario, Login2, LoginVideo): a name and a
// password field, an inline notice, a confirm button, a busy indicator and a back button, and
// the check itself. Only a user of type "O" passes; each check says what refusal, a user of
// another type and a coordinator lead to.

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

  // Hides the confirm button, locks the back button and starts the check.
  void CliqueOk();
  platform::Task VerificaSenha();

 protected:
  virtual bool preenche_usuario() const { return true; }
  virtual service::Falhas falhas() const { return service::Falhas::Todas; }
  virtual void recusado() = 0;
  virtual void nao_coordenador() = 0;
  virtual void coordenador() = 0;

  void mostra_aviso(const std::string& texto);
  void limpa_aviso();

 private:
  platform::Task falha_de_conexao();
  platform::Task outro_tipo();
  void libera_voltar(bool sim);
};
