#pragma once
// The lesson track list "telaAudios": one button per ".ogg" or ".mp3" file of the lesson folder,
// in listing order; the names go to the player as the play list "nomeSons".

#include <cstdint>
#include <string>
#include <vector>

#include "library/lista_botoes.h"
#include "platform/scene/component.h"

namespace core {
class Tela;
}

class telaAudio : public platform::Component {
  ESTANTE_COMPONENT(telaAudio)
 public:
  std::int32_t livro = 0;
  std::string licao;
  std::string caminho1;  // the folder the lessons screen listed
  std::string caminho;   // the lesson folder
  std::vector<std::string> pastaT;
  std::vector<std::string> audios;
  std::string guardaAudios;
  std::int32_t a = 0;
  library::TelaLista tela;

  static inline const std::string kErroLista =
      "Error 13: Falha ao atualizar a lista de audios.\nEntre em contato com a fundação.";

  void describe(platform::Fields& f) override { tela.describe(f); }
  void handlers(platform::Handlers& h) override;
  void start() override;

  platform::Task<> atualizaLista();
  void voltar();
  void espera();

 private:
  core::Tela kit() const;  // the screen kit of this component
};
