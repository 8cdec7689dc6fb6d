#pragma once
// The bookshelf "telaLivros": one cover per book downloaded in the current media type (built by
// ListaLivrosDow beside this controller), the side menu, the help text, and the hand-over to
// the removal of a book once its password is confirmed ("ApagarLivro" = "S").
//
// Removal meets the shelf here: the cover's removal behaviour finds this controller with
// Engine::find_component<telaLivros>(), sets livroExcluir (the cover) and livroSelDelete (the
// book id) and shows Estaticos::pEx; the password panel writes "ApagarLivro" = "S"; on the next
// frame the shelf hides "pnExcluir" and calls the cover's holdCapa.apagar (library/remocao.h).

#include <cstdint>

#include "library/menu_lateral.h"
#include "platform/scene/component.h"

namespace core {
class Tela;
}

namespace platform {
class Label;
class Scrollbar;
}  // namespace platform

class telaLivros : public platform::Component {
  ESTANTE_COMPONENT(telaLivros)
 public:
  platform::Object* pnExcluir = nullptr;  // the removal prompt; published as Estaticos::pEx
  platform::Object* loading = nullptr;
  platform::Scrollbar* barra = nullptr;
  platform::Label* textoAjuda = nullptr;
  bool ajuda = false;
  library::MenuLateral menuLateral;  // menu, telaPretaG, menuAparece, animacao
  platform::Object* canvasSenhaAdm = nullptr;
  // Set by the removal behaviour of the cover held down.
  platform::Object* livroExcluir = nullptr;
  std::int32_t livroSelDelete = 0;

  static constexpr float kFadeAjuda = 0.3f;

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  platform::Task<> inicia();
  void ApagaLivro();
  void apagar();
  void esperaM();
  void espera();
  platform::Task<> atualizaLista();
  void apareceAjuda();
  void chamaMenu() { menuLateral.chamaMenu(); }
  void someFundo() { menuLateral.someFundo(); }
  void chamaDownload();
  void voltaTelaDownload();
  void Recarrega();
  void chamaSenha();

 private:
  core::Tela kit() const;  // the screen kit of this component
  void esquece_posicoes_ausentes();
};
