#pragma once
// Start-up controller of the "SD" screen: fixes the screen at wake-up and routes to the first
// working screen. The storage controller starts the routing task on it:
//   if (auto* v = core::Tela(*this).componente<veSeEntrou>())
//     v->start_task(v->IniciarApp());
// Several runs may wait at once; the first scene load wins and ends the others.

#include "platform/scene/component.h"

class veSeEntrou : public platform::Component {
  ESTANTE_COMPONENT(veSeEntrou)
 public:
  platform::Object* textoLoading = nullptr;  // holds the low-memory panel's status label
  platform::Object* btnOk = nullptr;         // the low-memory panel's continue button
  platform::Object* PainelMEM = nullptr;     // the low-memory warning panel

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void awake() override;

  // Asks for the content version (its answer does not matter), then loads "telaLogin" for a
  // device where nobody logged in, else the first screen of the media type.
  platform::Task<> IniciarApp();
  void ConfereRedirecionamento();
  void fechaMEM();
  void ContinuarComMemoriaBaixa();

 private:
  bool AjustaTela();
};
