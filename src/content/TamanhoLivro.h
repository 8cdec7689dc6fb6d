#pragma once
// The band of a book button of the download screen that tells the space the downloaded book
// takes on the device ("312,4 MB"), shown only for a book held. It sits on the button beside its
// download control, whose book it reads. The size is measured on the job
// runner, never in a frame, and kept with the book's version (content/tamanhos.h).

#include <string>

#include "platform/scene/component.h"

class TamanhoLivro : public platform::Component {
  ESTANTE_COMPONENT(TamanhoLivro)
 public:
  platform::Object* Faixa = nullptr;  // the band: its label reads the size; hidden while none is known

  void describe(platform::Fields& f) override;
  void start() override;

  platform::Task<> Mede(std::string raiz, int id, std::string versao);

 private:
  void mostra(const std::string& texto);
};
