#pragma once
// Reading what the player played from libmpv's PCM output (16-bit WAV files), for the learner
// features of the player: how long the output lasts and at which pitch, and where in the track
// each stretch of it comes from. The tracks are a plain tone, or a sweep whose frequency rises
// linearly with the track's time, so the local frequency of the output tells its media time.
// mpv's PCM output is untimed: everything here reads samples, never the clock.

#include <optional>
#include <string>
#include <vector>

namespace som_pcm {

struct Pcm {
  int taxa = 0;                 // samples per second
  std::vector<float> amostras;  // the first channel, -1 .. 1
  double segundos() const { return taxa > 0 ? static_cast<double>(amostras.size()) / taxa : 0; }
};

// The samples of a WAV file; nothing when it cannot be read. A file still being written (its
// sizes not filled in yet) is read as far as it goes.
std::optional<Pcm> le_wav(const std::string& arquivo);

// The mean frequency of a tone, from its rising zero crossings.
double frequencia(const Pcm& pcm);

// A sweep: frequency f0 + k * t at media time t.
struct Varredura {
  double f0 = 300;
  double k = 100;  // Hz per second
  double duracao = 20;
  // The ffmpeg input that makes it (lavfi).
  std::string lavfi() const;
};

// One short stretch of the output: its output time and the media time its frequency tells.
struct Janela {
  double saida;
  double midia;
};
std::vector<Janela> janelas(const Pcm& pcm, const Varredura& v, int periodos = 16);

// A stretch of the output that plays the track straight on at `velocidade`: media time =
// deslocamento + velocidade * output time, throughout.
struct Trecho {
  double saida_inicio, saida_fim;
  double midia_inicio, midia_fim;
  double deslocamento;
};
std::vector<Trecho> trechos(const std::vector<Janela>& js, double velocidade, double tolerancia = 0.004);
// The stretches as a failure shows them: "output a-b: media c-d" a line.
std::string descreve(const std::vector<Trecho>& ts);

// The media time where the output's last straight stretch at `velocidade` begins: the stretch
// that plays on to the end. The tempo filter blurs each window's frequency a little, hence the
// wider tolerance; the stretch ends, going back, at three windows in a row off its line.
double inicio_do_ultimo_trecho(const std::vector<Janela>& js, double velocidade, double tolerancia = 0.03);

// Where one stretch ends and the next begins: the media jumps from `de` to `para`; `erro` is the
// audio missing (> 0) or repeated or silent (< 0) at the seam against a clean jump from `de` to
// `para`, in seconds.
struct Costura {
  double de, para, erro;
};
// The seams from about b back to about a (within `perto` seconds).
std::vector<Costura> costuras_de_volta(const std::vector<Trecho>& ts, double a, double b, double perto = 0.1);

}  // namespace som_pcm
