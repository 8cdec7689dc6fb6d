#pragma once
// The audio player "player": plays one track of the play list that a track list handed over
// ("nomeSons", "audioClicado"), with a seek bar, elapsed and total time, play/pause,
// previous/next, repeat and a volume panel. At the end of a track the next one follows, or the
// same one again with repeat on. A track that cannot be loaded sends the player back to the first
// track; when the first one itself fails, the player shows itself stopped and says so in a
// message box.
//
// Sound goes through the platform's audio player on its own libmpv core; pump() runs every frame
// in update(), and nothing here waits on the core.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace core {
class Tela;
}

namespace platform {
class Image;
class Label;
class Slider;
namespace media {
class AudioPlayer;
}
}  // namespace platform

class telaPlay : public platform::Component {
  ESTANTE_COMPONENT(telaPlay)
 public:
  struct Clip {
    std::string nome;
    double comprimento = 0;  // seconds
  };

  telaPlay();
  ~telaPlay() override;

  std::unique_ptr<platform::media::AudioPlayer> som;
  std::optional<Clip> musica;  // unset until the first load completes
  std::vector<std::string> arraySons;
  std::int32_t contSom = 0;
  std::string caminho;
  std::string somAt;
  std::string nome;
  std::string licao;
  std::string nomeLivroAtual;
  std::int32_t numLivro = 0;
  static inline std::string path = "./";
  static inline const std::vector<std::string> fileTypes = {"ogg", "wav", "mp3"};
  float tempoSom = 0;
  bool pausado = false;
  bool repetir = false;
  bool mexendoVolume = false;
  bool arrastandoBolinha = false;
  bool taTocando = false;

  // The design's objects: required, so never null once the scene has loaded.
  platform::Slider* SliderTempo = nullptr;
  platform::Slider* SliderSom = nullptr;
  platform::Label* tempoAtual = nullptr;
  platform::Label* tempoTotal = nullptr;
  platform::Label* textoAudio = nullptr;
  platform::Label* nomeLicao = nullptr;
  platform::Label* exibe = nullptr;
  platform::Object* btPlay = nullptr;
  platform::Object* btVolume = nullptr;
  platform::Object* btRepetir = nullptr;
  std::vector<std::string> playImg, volImg, repetImg;
  platform::Object* pnPlay = nullptr;
  platform::Object* pnVol = nullptr;
  platform::Object* animac = nullptr;
  platform::Object* parado = nullptr;
  platform::Image* imgLivro = nullptr;
  platform::Object* loading = nullptr;

  // For learners: the tempo with the pitch kept, an A-B loop marked on the seek bar, and
  // "Do início" while a track opened again from its list goes on where it was left.
  platform::Object* btVelocidade = nullptr;  // its label shows the speed
  platform::Object* btAB = nullptr;
  platform::Object* marcaA = nullptr;  // children of the seek bar
  platform::Object* marcaB = nullptr;
  platform::Object* doInicio = nullptr;

  static inline const std::string kFalhaAudio = "Não foi possível abrir o áudio.";
  static inline const std::vector<float> kVelocidades = {0.5f, 0.75f, 1.f, 1.25f, 1.5f, 2.f};
  static inline const std::string kABLivre = "Repetir A-B", kABMarcaB = "Marcar B", kABLimpa = "Limpar A-B";
  static constexpr float kSegundosDoInicio = 5;

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;
  void update() override;
  void on_destroy() override;

  void inicia();
  void GetFilesInDirectory();
  static bool ValidType(const std::string& extension);
  platform::Task<> LoadFile(std::string arquivo);
  void TocaJa();
  void mudaTempo();
  void chamaMudaTempo() { mudaTempo(); }
  void mexeuBolinha(const std::string& oque);
  void trocaTempo();
  void trocaVol();
  void playPause();
  void Mvolume();
  void Frepetir();
  void baixar();
  void aumentar();
  void next();
  void reverse();
  void voltar();
  static std::string duas_casas(const std::string& numero);
  std::string transHr(double s, int qual);
  void trocaVelocidade();
  // First tap: A; second: B, and the loop runs; third: cleared.
  void marcaAB();
  void voltaAoInicio();
  float velocidade() const { return velocidade_; }

 private:
  core::Tela kit() const;  // the screen kit of this component
  void le_preferencias();
  void escala_imagem_do_livro();
  void mostra_carregando();
  void volta_a_tocar();
  void falhou(const std::string& erro);
  void mostra_parado();
  void aplica_velocidade(float v);
  void limpa_ab();
  void poe_marca(platform::Object* marca, double segundos);
  void lembra_posicao();
  void retoma_se_guardada();
  platform::Task<> mostra_do_inicio();
  void muda_volume(float valor);
  bool e_prova() const;
  double tempo_do_audio() const;

  std::uint64_t carga_ = 0;  // the latest load; an older LoadFile gives way to it
  double ultima_busca_ = -1;
  bool parado_ = false;  // stopped after the first track failed
  float velocidade_ = 1;
  std::optional<double> ponto_a_;
  bool retomar_ = false;  // the track opened from its list goes on where it was left
};
