#pragma once
// The video catalogue of one book (scene "telaVideos"): the book's packaged catalogue file read
// once per visit, its modules (level 1), the contents of one module (level 2) and the videos of
// one content folder (level 3) as buttons. A tap on a video opens the player on top when the
// file is on the device, else asks a coordinator once per run and downloads it. The player
// ("CenaVideo") and the coordinator login ("telaSenhaLoginVideo") find this controller among the
// loaded scenes and call CliqueDownload.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "service/autorizacoes.h"
#include "video/ObjetoGuardado.h"
#include "video/catalogo_video.h"

namespace platform {
class Label;
}

struct InfoVideoLesson {
  ObjetoGuardado Btn;  // the video's button; reads null once it is gone
  std::string StrVideo;
};

class DownloadVideo : public platform::Component, public service::DownloadVideoAutorizavel {
  ESTANTE_COMPONENT(DownloadVideo)
 public:
  std::string BtnPasta = "BtnPasta";  // template: a module or content folder
  std::string BtnVideo = "BtnVideo";  // template: one video, with its "BtnDownload" marker
  platform::Object* BoxBotoes = nullptr;
  platform::Label* TxtTitulo = nullptr;
  platform::Object* Loading = nullptr;
  platform::Object* CapaLivro = nullptr;

  video::CatalogoVideo respJson;
  int idModulo = 0;
  int contConteudo = 1;
  std::string id;
  bool carregado = false;  // the catalogue file was read and its first level built
  bool baixando = false;   // a video's download is running

  // The video buttons of the last level-2 or level-3 view, in screen order (the player's next
  // and previous).
  static inline std::vector<InfoVideoLesson> ListaVideoLesson;
  // The tapped video while the coordinator login is on screen.
  static inline ObjetoGuardado GuardaBtn;
  static inline std::string GuardaStr;

  static inline const std::string kMsgCatalogo = "Não foi possível abrir o catálogo de vídeos.";
  static inline const std::string kMarcador = "BtnDownload";
  static inline const std::string kSeta = "Seta";  // the folder arrow of a BtnPasta button

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void instaciaBtnPasta();
  void cliquePasta(int id);
  void botoesVideo(int id);
  void CliqueDownload(const std::string& strVideo, platform::Object* btn);
  void cliqueVideo(const std::string& strVideo);
  void Voltar();
  void ContinuaDownloadAutorizado() override { CliqueDownload(GuardaStr, GuardaBtn.get()); }

  platform::Task<> TarefaArquivo();

  static void reset();

 private:
  platform::Object* novo_botao(const std::string& modelo, const std::string& rotulo);
  void limpa_botoes();
  void adiciona_video(const std::string& s, bool bloquear);
  void avisa_incompleto();
  bool modulo_valido(int i) const;
  bool aviso_mostrado_ = false;
};
