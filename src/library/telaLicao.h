#pragma once
// The lessons screen "telaLicao": one button per entry of a book folder (lesson folders, then
// video files), the exams button behind the administrator password, and in video mode a walk
// down and up the book's folder tree. It reopens at the folder it showed last
// (Estaticos::caminho under Estaticos::root), which the bookshelf clears.

#include <cstdint>
#include <string>
#include <vector>

#include "library/menu_lateral.h"
#include "platform/scene/component.h"

namespace core {
class Tela;
}

namespace platform {
class Label;
class Scrollbar;
}  // namespace platform

class telaLicao : public platform::Component {
  ESTANTE_COMPONENT(telaLicao)
 public:
  static inline telaLicao* instancia = nullptr;  // the open lessons screen

  std::int32_t livro = 0;
  platform::Label* nomeLivro = nullptr;
  std::string caminho1;  // the content root
  std::string caminho;   // the folder listed
  std::string root;      // the book folder
  std::string paraVoltar;
  std::vector<std::string> pastaT;
  std::vector<std::string> lessons;
  std::int32_t a = 0;
  std::string botaoPreab;  // the lesson button template, tagged "Sel"
  platform::Object* painel = nullptr;
  platform::Scrollbar* barra = nullptr;
  platform::Object* BotaoProvas = nullptr;
  platform::Object* voltaVideo = nullptr;
  platform::Object* loading = nullptr;
  platform::Object* textoLoading = nullptr;
  library::MenuLateral menuLateral;

  static inline const std::string kTagBotao = "Sel";
  static constexpr float kEscalaBotao = 0.7f;
  static inline const std::string kErroInicio =
      "Error 07: Falha ao iniciar as lições.\nEntre em contato com a fundação.";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void awake() override;
  void start() override;
  void on_destroy() override;

  // Lists the folder and rebuilds the buttons; false when it cannot be listed.
  bool CarregaListaPastas(const std::string& pasta);
  void verificaProvas();
  platform::Task<> colocaTexto(std::string txt);
  platform::Task<> atualizaLista();
  void ClicouTrocaPastaVideo(const std::string& esta);
  void VoltaPastaVideo();
  void chamaMenu() { menuLateral.chamaMenu(); }
  void someFundo() { menuLateral.someFundo(); }
  void chamaDownload();
  void chamaBooks();
  void chamaProva();
  void chamaSenha();
  void voltar();
  void espera();

 private:
  core::Tela kit() const;  // the screen kit of this component
  bool modo_video() const;
  void cria_botoes();
  void lista_ou_avisa(const std::string& pasta);
};
