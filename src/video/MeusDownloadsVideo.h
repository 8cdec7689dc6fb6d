#pragma once
// My video downloads (scene "telaLivrosVideo"): one cover button per book with saved video
// downloads, in the order of each book's first saved video, with the number of its videos; a tap
// opens that book's catalogue. The menu leads to the download screen, this screen again and the
// login; the remove button opens the coordinator check that removes the ticked books' videos.

#include <string>
#include <vector>

#include "platform/scene/component.h"

struct InfoTempVideo {
  std::string StrID;
  int Contador = 0;
};

class MeusDownloadsVideo : public platform::Component {
  ESTANTE_COMPONENT(MeusDownloadsVideo)
 public:
  std::string CapaBtn = "CapaBtnVideo";  // template: one cover button
  platform::Object* BoxLivros = nullptr;
  platform::Object* CanvasSenha = nullptr;
  platform::Object* CanvasAjuda = nullptr;
  platform::Object* GOMsg = nullptr;
  // What only makes sense with covers on screen (the hint about them, the removal button):
  // hidden while there is nothing downloaded.
  std::vector<platform::Object*> SoComVideos;
  std::vector<InfoTempVideo> listaTempDownload;

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void contarLivros();
  void CliqueMenu(int id);
  void CliqueAjuda();
  void SenhaAdm();
  platform::Task<> Capa(std::string id, platform::Object* CapaLivro);
};

// The books of the saved video downloads, each with its number of videos, in the order of each
// book's first saved video.
std::vector<InfoTempVideo> conta_videos_por_livro();
