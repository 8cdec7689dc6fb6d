#pragma once
// The coordinator check before a video download ("telaSenhaLoginVideo", loaded on top of the
// video catalogue). A coordinator's confirmation goes on with the download the catalogue kept
// and closes this scene. Only a failed transfer counts as a failed connection here; an answer
// with an error status is read like any other page.

#include "service/ChecagemCoordenador.h"

class LoginVideo : public ChecagemCoordenador {
  ESTANTE_COMPONENT(LoginVideo)
 public:
  platform::Object* Canvas = nullptr;  // the panel that holds the check

  static inline const std::string kCena = "telaSenhaLoginVideo";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;

  void Voltar();

 protected:
  service::Falhas falhas() const override { return service::Falhas::SoDeTransporte; }
  void recusado() override;
  void nao_coordenador() override;
  void coordenador() override;
};
