#pragma once
// The exam track list "telaAudiosProva": one button per file of the exam folder, whatever its
// extension, in listing order; the names go to the player as the play list "nomeSons".

#include <cstdint>
#include <string>
#include <vector>

#include "library/lista_botoes.h"
#include "platform/scene/component.h"

namespace core {
class Tela;
}

class telaAudioProva : public platform::Component {
  ESTANTE_COMPONENT(telaAudioProva)
 public:
  std::int32_t livro = 0;
  std::string licao;
  std::string caminho1;  // the content root
  std::string caminho;   // the exam folder
  std::vector<std::string> pastaT;
  std::vector<std::string> audios;
  std::string guardaAudios;
  std::int32_t a = 0;
  library::TelaLista tela;

  static inline const std::string kErroInicio =
      "Error 05: Falha ao iniciar os audios da prova.\nEntre em contato com a fundação.";
  static inline const std::string kErroLista =
      "Error 06: Falha ao atualizar a lista dos audios da prova.\nEntre em contato com a fundação.";

  void describe(platform::Fields& f) override { tela.describe(f); }
  void handlers(platform::Handlers& h) override;
  void start() override;

  platform::Task<> atualizaLista();
  void voltar();
  void espera();

 private:
  core::Tela kit() const;  // the screen kit of this component
  bool modo_video() const;
};
