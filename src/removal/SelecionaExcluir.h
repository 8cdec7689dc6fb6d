#pragma once
// A cover's tick in selection mode. While the removal list is in selection mode the cover shows
// its tap area (`Selecao`, drawn over the cover, so a tap ticks instead of opening the book);
// a tap there calls Selecionar, which toggles `Check` and adds or removes the cover's book id
// (the name of `Btn`, the cover itself when the design leaves it unset) in the removal list.

#include "platform/scene/component.h"

class SelecionaExcluir : public platform::Component {
  ESTANTE_COMPONENT(SelecionaExcluir)
 public:
  platform::Object* Check = nullptr;    // the tick mark
  platform::Object* Btn = nullptr;      // the cover, named with the book id
  platform::Object* Selecao = nullptr;  // the tap area shown in selection mode

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;
  void update() override;

  void Selecionar();

 private:
  platform::Object& capa() const { return Btn ? *Btn : object(); }
};
