#pragma once
// Small show/hide toggles and the button-sprite setter of the screen designs.

#include <string>

#include "platform/scene/component.h"

namespace ui {

// Clocou(painel): shows the panel when it is hidden, hides it when it is shown.
class AbreFechaPainel : public platform::Component {
  ESTANTE_COMPONENT(AbreFechaPainel)
 public:
  void Clocou(platform::Object* painel);
  void handlers(platform::Handlers& h) override;
};

// AbreMenu(): the same toggle on Menu.
class ControleMenu : public platform::Component {
  ESTANTE_COMPONENT(ControleMenu)
 public:
  platform::Object* Menu = nullptr;
  void AbreMenu();
  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
};

// When its screen starts, the image of the button botao gets the sprite meusprite.
class aaa : public platform::Component {
  ESTANTE_COMPONENT(aaa)
 public:
  platform::Object* botao = nullptr;
  std::string meusprite;
  void describe(platform::Fields& f) override;

 protected:
  void start() override;
};

}  // namespace ui
