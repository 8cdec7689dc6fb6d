#pragma once
// The catalogue screen's controller: it fetches the server's version list into "versoesZelvo",
// finds the book folders on storage, and builds one button per released cover position, which
// can be chosen when the device lacks the book or holds an older version. It also serves the
// screen's buttons: change of storage, login, bookshelf and reload.

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace platform {
class Label;
class Scrollbar;
}  // namespace platform

class newTelaLivro : public platform::Component {
  ESTANTE_COMPONENT(newTelaLivro)
 public:
  std::vector<std::string> capas;        // cover names in order: "capa" + a number, or "b"
  std::vector<std::string> idSequencia;  // the book id shown at each cover position
  std::string botaoPreab;                // the button template
  platform::Object* painel = nullptr;
  platform::Scrollbar* barra = nullptr;
  platform::Object* loading = nullptr;
  platform::Label* txtLoading = nullptr;  // the label of "textoLoading", taken at start
  std::vector<std::string> liberados;
  std::vector<std::string> vAtual;   // the device's versions
  std::vector<std::string> versoes;  // the server's versions

  static inline std::string emerson;  // the server's version list text
  static inline std::string vAtualS;  // the device's

  static inline const std::string kSemConexao = "Error 14: Verifique sua conexão com a internet.";
  static inline const std::string kSemLivros = "Nenhum livro cadastrado para esse usuário.";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  platform::Task<> Inicia();
  void atualizaLista(std::string livros);

  void TrocaArmz();
  void chamaSenha();
  void chamaTelaLivro();
  void chamaTelaLivro2();
  void recarrega();

 private:
  bool cria_linha(std::size_t posicao);
  bool le_versoes(const std::string& resposta);
};
