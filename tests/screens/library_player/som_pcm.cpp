#include "screens/library_player/som_pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace som_pcm {

namespace {

std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Rising zero crossings, in seconds of output, placed between samples by linear interpolation.
std::vector<double> subidas(const Pcm& pcm) {
  std::vector<double> t;
  const auto& a = pcm.amostras;
  for (std::size_t i = 1; i < a.size(); ++i)
    if (a[i - 1] < 0 && a[i] >= 0) t.push_back((static_cast<double>(i - 1) + a[i - 1] / (a[i - 1] - a[i])) / pcm.taxa);
  return t;
}

}  // namespace

std::optional<Pcm> le_wav(const std::string& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  Pcm pcm;
  int canais = 0, bits = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    std::uint32_t tamanho = le32(b.data() + at + 4);
    const unsigned char* corpo = b.data() + at + 8;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && at + 24 <= b.size()) {
      canais = le16(corpo + 2);
      pcm.taxa = static_cast<int>(le32(corpo + 4));
      bits = le16(corpo + 14);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (canais <= 0 || bits != 16) return std::nullopt;
      std::size_t fim = b.size();
      if (tamanho != 0 && tamanho != 0xFFFFFFFFu && at + 8 + tamanho <= b.size()) fim = at + 8 + tamanho;
      const std::size_t quadro = static_cast<std::size_t>(canais) * 2;
      for (std::size_t s = at + 8; s + quadro <= fim; s += quadro)
        pcm.amostras.push_back(static_cast<std::int16_t>(le16(b.data() + s)) / 32768.0f);
      return pcm;
    }
    at += 8 + tamanho + (tamanho & 1);
  }
  return std::nullopt;
}

double frequencia(const Pcm& pcm) {
  std::vector<double> t = subidas(pcm);
  if (t.size() < 2) return 0;
  return static_cast<double>(t.size() - 1) / (t.back() - t.front());
}

std::string Varredura::lavfi() const {
  return "aevalsrc=0.8*sin(2*PI*(" + std::to_string(f0) + "*t+" + std::to_string(k / 2) + "*t*t)):s=44100:d=" +
         std::to_string(duracao);
}

// Each window spans a whole number of periods, so its mean frequency is exact to the precision of
// two crossing times; for a linear sweep it is the frequency at the window's middle.
std::vector<Janela> janelas(const Pcm& pcm, const Varredura& v, int periodos) {
  std::vector<double> t = subidas(pcm);
  std::vector<Janela> js;
  for (std::size_t i = 0; i + periodos < t.size(); i += periodos) {
    double f = periodos / (t[i + periodos] - t[i]);
    js.push_back({(t[i] + t[i + periodos]) / 2, (f - v.f0) / v.k});
  }
  return js;
}

std::vector<Trecho> trechos(const std::vector<Janela>& js, double velocidade, double tolerancia) {
  constexpr std::size_t kMinimo = 5;  // windows: shorter runs are the windows across a seam
  std::vector<Trecho> ts;
  std::size_t inicio = 0;
  auto fecha = [&](std::size_t fim) {  // windows [inicio, fim)
    if (fim - inicio < kMinimo) return;
    double soma = 0;
    for (std::size_t j = inicio; j < fim; ++j) soma += js[j].midia - velocidade * js[j].saida;
    ts.push_back({js[inicio].saida, js[fim - 1].saida, js[inicio].midia, js[fim - 1].midia,
                  soma / static_cast<double>(fim - inicio)});
  };
  for (std::size_t j = 1; j <= js.size(); ++j) {
    bool segue = j < js.size() && std::abs((js[j].midia - velocidade * js[j].saida) -
                                           (js[j - 1].midia - velocidade * js[j - 1].saida)) < tolerancia;
    if (segue) continue;
    fecha(j);
    inicio = j;
  }
  return ts;
}

std::string descreve(const std::vector<Trecho>& ts) {
  std::ostringstream texto;
  texto.precision(3);
  texto << std::fixed;
  for (const Trecho& t : ts)
    texto << "output " << t.saida_inicio << "-" << t.saida_fim << ": media " << t.midia_inicio << "-" << t.midia_fim << "\n";
  return texto.str();
}

double inicio_do_ultimo_trecho(const std::vector<Janela>& js, double velocidade, double tolerancia) {
  if (js.size() < 10) return NAN;
  std::vector<double> d;
  for (const Janela& j : js) d.push_back(j.midia - velocidade * j.saida);
  std::vector<double> fim(d.end() - static_cast<std::ptrdiff_t>(d.size() / 5), d.end());
  std::nth_element(fim.begin(), fim.begin() + static_cast<std::ptrdiff_t>(fim.size() / 2), fim.end());
  const double linha = fim[fim.size() / 2];
  std::size_t primeira = d.size() - 1;
  int fora = 0;
  for (std::size_t j = d.size(); j-- > 0;) {
    if (std::abs(d[j] - linha) < tolerancia) {
      primeira = j;
      fora = 0;
    } else if (++fora == 3) {
      break;
    }
  }
  // The window is centred on its middle: the stretch begins half a window before it.
  const double meia_janela = primeira + 1 < js.size() ? (js[primeira + 1].saida - js[primeira].saida) / 2 : 0;
  return linha + velocidade * (js[primeira].saida - meia_janela);
}

// Two straight stretches around a seam: output time s passes from the one to the other, so the
// media jumps by (d2 - d1) where a clean jump would be (para - de).
std::vector<Costura> costuras_de_volta(const std::vector<Trecho>& ts, double a, double b, double perto) {
  std::vector<Costura> cs;
  for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
    const Trecho &antes = ts[i], &depois = ts[i + 1];
    if (std::abs(antes.midia_fim - b) > perto || std::abs(depois.midia_inicio - a) > perto) continue;
    cs.push_back({b, a, (depois.deslocamento - antes.deslocamento) + (b - a)});
  }
  return cs;
}

}  // namespace som_pcm
