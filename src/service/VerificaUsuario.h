#pragma once
// The coordinator check before a change of storage (a panel on the download screen). A
// coordinator's login clears the storage choice and restarts the flow at the launch scene,
// which then shows the storage choice again. Refusals are inline notices.

#include "service/ChecagemCoordenador.h"

class VerificaUsuario : public ChecagemCoordenador {
  ESTANTE_COMPONENT(VerificaUsuario)
 public:
  bool TrocaArmz = false;                  // on the storage-change path: the name is not pre-filled
  platform::Object* CanvasSenha = nullptr;  // the panel that holds the check

  static inline const std::string kNaoCoordenador = "Este usuário não é coordenador";
  // "Usuário ou senha incorreto. Se esqueceu sua senha, acesse: " + platform site + " para recuperá-la."
  static std::string TextoRecusa();

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;

  void TrocaArmazenamento();
  void Voltar();

 protected:
  bool preenche_usuario() const override { return !TrocaArmz; }
  void recusado() override;
  void nao_coordenador() override;
  void coordenador() override;
};
