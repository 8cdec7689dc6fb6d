#pragma once
// The exam list "telaProva": one button per exam folder of the book ("modulo" + id + "p"),
// reached through the administrator password. From here on "prova" is "prova", so the exam
// buttons, track buttons and the player's back button route to the exam screens.

#include <cstdint>
#include <string>
#include <vector>

#include "library/lista_botoes.h"
#include "platform/scene/component.h"

namespace core {
class Tela;
}

class telaProva : public platform::Component {
  ESTANTE_COMPONENT(telaProva)
 public:
  std::int32_t livro = 0;
  std::string caminho1;  // the content root
  std::string caminho;   // the exam folder of the book
  std::vector<std::string> pastaT;
  std::vector<std::string> lessons;
  std::int32_t a = 0;
  library::TelaLista tela;
  platform::Object* BtOk = nullptr;
  platform::Object* txtSemLivros = nullptr;
  platform::Object* scroll_bar = nullptr;
  platform::Object* scrollBarHandle = nullptr;

  static constexpr float kEscalaBotao = 0.72f;
  static inline const std::string kSemProvas = "Este livro não possui provas.";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  platform::Task<> atualizaLista();
  void voltaTelaLicao();
  void espera();

 private:
  core::Tela kit() const;  // the screen kit of this component
  bool modo_video() const;
};
