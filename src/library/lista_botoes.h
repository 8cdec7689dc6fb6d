#pragma once
// What the track lists and the exam list share: their widgets, the book picture, and the
// buttons made from a template inside the list's container.

#include <string>

namespace platform {
class Fields;
class Image;
class Label;
class Object;
class Scrollbar;
}  // namespace platform

namespace core {
class Tela;
}

namespace library {

// Sets a list button's label; a label longer than one line of the button wraps in a smaller letter.
void rotula_botao(platform::Object* botao, const std::string& rotulo);

struct TelaLista {
  platform::Image* imgLivro = nullptr;
  platform::Label* nomeLivro = nullptr;
  std::string botaoPreab;  // the button template
  platform::Object* painel = nullptr;
  platform::Scrollbar* barra = nullptr;
  platform::Object* loading = nullptr;
  platform::Object* textoLoading = nullptr;

  void describe(platform::Fields& f);
  void mostra_livro(int livro);
  void mostra_nome(const std::string& texto);
  void status(const std::string& texto);
  // A copy of the template at the container's place, inside it, at this scale, named `nome` so
  // that scripts reach it; null when it cannot be made.
  platform::Object* cria_botao(const core::Tela& kit, const std::string& nome, float escala);
  // The list is built: the scroll bar at the top of the list.
  void topo();
};

}  // namespace library
