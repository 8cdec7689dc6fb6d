#pragma once
// Selection mode on the bookshelf: Excluir shows the selection box, the user ticks covers
// (SelecionaExcluir), the remove button asks for the password, and ExcluirLivros removes every
// ticked book at once. On the downloaded-videos screen the same list removes the ticked books'
// video downloads (ExcluirLivrosVideo). The coordinator check (Login2) reaches it through
// service::RemocaoAutorizavel; the bookshelf's confirmation reaches it through holdCapa.apagar.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "service/autorizacoes.h"

namespace platform {
class Button;
}

class ExcluirListaLivro : public platform::Component, public service::RemocaoAutorizavel {
  ESTANTE_COMPONENT(ExcluirListaLivro)
 public:
  struct InfoLivro {
    std::string ID;                   // the book id: the ticked cover's name
    platform::Object* Capa = nullptr;  // the ticked cover
  };

  // Shared by the screen's covers; reset whenever the list component starts.
  static inline std::vector<InfoLivro> ListaId;
  static inline bool Lista = false;

  platform::Object* BoxExcluir = nullptr;
  platform::Button* BtnExcluir = nullptr;
  std::vector<std::string> listaTemp;  // ids whose folders were missing or not deleted
  std::int32_t cont = 0;

  static inline const std::string kUmSelecionado = "Excluir Selecionado";
  static inline const std::string kVariosSelecionados = "Excluir Selecionados";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void Excluir();
  void VerificaLista();
  void ExcluirLivros() override;
  void ExcluirLivrosVideo() override;
  bool EmModoLista() const override { return Lista; }

  static void reset();

 private:
  void remove_um(const std::string& id, int tipo, std::string& versoes);
};
