#pragma once
// The coordinator check before a download ("telaSenhaLogin2") and before removals on the
// bookshelf and the downloaded-videos screen. A coordinator's confirmation is remembered for the
// run (ControleInfos::DigitouSenha) and leads where the design's flags and the waiting work say.

#include "service/ChecagemCoordenador.h"

class Login2 : public ChecagemCoordenador {
  ESTANTE_COMPONENT(Login2)
 public:
  platform::Object* Canvas = nullptr;  // the panel that holds the check
  bool CenaDownload = false;           // a confirmation goes to "download"
  bool CenaMeusVideo = false;          // a confirmation removes the ticked videos

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;

  // Clears the ticked books; back to a waiting download, else closes the panel.
  void Voltar();

 protected:
  void recusado() override;
  void nao_coordenador() override;
  void coordenador() override;
};
