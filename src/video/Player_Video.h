#pragma once
// The catalogue player (scene "CenaVideo", loaded on top of the catalogue "telaVideos"): plays one
// downloaded video of the catalogue with its book title and name, the elapsed and total time, a
// seek bar, a volume slider, play/pause, two-second skips, the next and previous video of the
// catalogue's list, and a control bar that slides out of view. Closing it unloads only its own
// scene, so the catalogue underneath is back as it was.
//
// A file that cannot be prepared (missing, corrupt, or not prepared within 10 s of real time)
// closes the player with a message that stays on the catalogue. Pressing the seek bar cancels
// the pending timers but the unlock of a bar slide, so the bar never stays locked.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace platform {
class Button;
class Image;
class Label;
class Slider;
namespace media {
class VideoSurface;
}
}  // namespace platform

class Player_Video : public platform::Component {
  ESTANTE_COMPONENT(Player_Video)
 public:
  platform::Object* CanvasLoad = nullptr;
  platform::Object* CanvasHUD = nullptr;
  platform::Image* BarraVideo = nullptr;
  platform::Slider* BarraSlider = nullptr;
  std::vector<platform::Object*> BtnPlayPause;
  platform::Object* BoxBarra = nullptr;
  platform::media::VideoSurface* GoVideo = nullptr;  // required
  platform::Object* ImgBlock = nullptr;
  platform::Button* BtnAvancarVideo = nullptr;
  platform::Button* BtnRetrocederVideo = nullptr;
  platform::Label* TxtNomeVideo = nullptr;
  platform::Label* TxtTempoTotalVideo = nullptr;
  platform::Label* TxtTempoVideo = nullptr;
  platform::Slider* SliderSom = nullptr;
  // The pictures of BtnPlayPause[0], which follows the state: play while paused, pause while playing.
  std::vector<std::string> imgPlayPause;

  float tempoVideo = 0;
  bool videoPreparado = false;
  bool tocandoVideo = false;
  bool clicouPlay = false;
  bool aguardandoInteracao = false;
  bool podeArrastarBarra = false;
  bool cliqueTela = false;
  std::int32_t contSemInteracao = 0;
  std::string pasta;
  std::int32_t idVideo = 0;
  std::int32_t cont = 0;
  bool bloquearCliqueMenu = false;
  bool barraEscondida = false;  // where the last slide took the bar

  static inline const std::string kFalhaVideo = "Não foi possível abrir o vídeo.";
  static constexpr double kLimitePreparo = 10;  // seconds of real time
  static constexpr std::int32_t kQuadrosSemInteracao = 350;

  Player_Video();
  ~Player_Video() override;

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;
  void update() override;

  void PlayVideo();
  void PausePlay();
  void AvancaTempo(bool avanca);
  void ArrastarBarra(bool down);
  void ClicarTela();
  void EsconderBarra(bool esconder);
  void Volume();
  void TrocarVideo(bool avancar);
  void FecharVideo();
  void Voltar(const std::string& strCena);
  void tocarVideoExterno(const std::string& caminho);
  std::string transHr(double valor, int qual);

  platform::Task<> Preparando();
  platform::Task<> tempoSumirBtn(platform::Object* btn);
  platform::Task<> tempoAparecerBtn();
  platform::Task<> tempoSumirBtnPause();
  platform::Task<> tempoDesbloquear();
  platform::Task<> tempoSumirBarra(bool esconder);

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  void procura_posicao();
  void ajusta_botoes_troca();
  void procura_pasta();
  void tira_carregando();
  void falhou_ao_preparar(const std::string& motivo);
  void mostra_play_pause(std::size_t qual, bool visivel);
  void segue_estado_do_play();

  int voltar_ = 0;           // the back action's id
  char desbloqueio_ = 0;     // owner of the unlock timer, which a seek press leaves running
  bool fechando_ = false;
};
