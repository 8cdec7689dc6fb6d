#pragma once
// A bookshelf cover opens its book on a tap: "livroClicado" and "nomeLivro" for the lessons
// screen, then "telaLicao". The cover is named with the book id (the shelf names it so).

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace core {
class Tela;
}

class clickCapa : public platform::Component {
  ESTANTE_COMPONENT(clickCapa)
 public:
  std::int32_t id = 0;
  bool esta = false;  // opening armed; the removal behaviour re-arms it after a long press
  platform::Object* loading = nullptr;  // the screen's overlay ("Loading" when not set)

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void selecionouUsuario();
  std::string pegaNomeDele() const;

 private:
  core::Tela kit() const;  // the screen kit of this component
};
