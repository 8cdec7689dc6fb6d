#pragma once
// The rows of book buttons of two screens. On the download screen ("download") one button per
// record of the server's book list, each with its download control; on the bookshelf
// ("telaLivros", TelaLivros set) one per book recorded as downloaded in the current media type,
// named with its id, and the notice of an empty shelf. A download screen opened before any book
// list was stored (a first run routed here while the storage screen's request was cut off) asks
// the web service for the list itself and builds its rows when it arrives.

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace core {
class Tela;
}
namespace platform {
class Scrollbar;
}

class ListaLivrosDow : public platform::Component {
  ESTANTE_COMPONENT(ListaLivrosDow)
 public:
  std::string botaoPreab;                  // the button template
  platform::Object* painel = nullptr;      // the container of the buttons
  platform::Scrollbar* barra = nullptr;    // its scroll bar
  platform::Object* MensagemLivro = nullptr;  // the bookshelf's notice of an empty shelf
  bool TelaLivros = false;                 // the bookshelf's list
  bool NovaTelaLivros = false;             // newTelaLivro builds the list instead
  std::vector<platform::Object*> livrosBaixados;  // the bookshelf's buttons
  std::string complementoPasta = "/modulo";       // the book-folder prefix ("/modulov" for video)

  void describe(platform::Fields& f) override;
  void start() override;

  void Lista();
  void ListaB();
  void verificaLivros();

  static inline const std::string kBuscando = "Buscando atualizações de livros, aguarde...";
  static inline const std::string kSemLista = "No primeiro acesso, é necessário conexão com a internet.";

 private:
  void mostra_espaco_livre(const core::Tela& tela);
  platform::Object* cria_linha(const std::string& nome);
  void cria_linha_download(const std::vector<std::string>& campos);
  void monta_lista();
  void mostra_status(const std::string& texto);
  platform::Task<> BuscaLivros();
  platform::Task<> SemInternetVaiAosVideos();
};
