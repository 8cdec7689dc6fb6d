// The audio road as the real player walks it: build/bin/estante, headless with the fast clock and
// its sound written to WAV files (--audio-out pcm:FILE), driven by tests/e2e/audio_road.txt
// against the stand-in school serving the demo content. Each track the player loads keeps a WAV
// file of its own, so the test reads them once the player is done: the sound of the played tracks
// must not be silent.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "e2e/audio_road/escola_demo.h"
#include "world/player_process.h"

namespace {

namespace fs = std::filesystem;

const std::string kScript = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/audio_road.txt";

std::string le(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  std::stringstream texto;
  texto << in.rdbuf();
  return texto.str();
}

// The loudest 16-bit sample of a WAV file's data, also while it is still being written (the
// sizes in its header may not be final yet); 0 without data.
int pico(const fs::path& wav) {
  const std::string b = le(wav);
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    std::uint32_t tamanho = 0;
    std::memcpy(&tamanho, b.data() + at + 4, 4);
    if (b.compare(at, 4, "data") == 0) {
      int maior = 0;
      for (std::size_t i = at + 8; i + 1 < b.size(); i += 2) {
        std::int16_t s = 0;
        std::memcpy(&s, b.data() + i, 2);
        maior = std::max(maior, std::abs(static_cast<int>(s)));
      }
      return maior;
    }
    at += 8 + tamanho + (tamanho & 1);
  }
  return 0;
}

// The loudest sample in any of the player's WAV files: one per player and track ("out.wav",
// "out.1.wav", "out-2.wav", ...), all kept to the end.
int pico_da_pasta(const fs::path& pasta) {
  int maior = 0;
  std::error_code erro;
  for (const auto& e : fs::directory_iterator(pasta, erro))
    if (e.path().extension() == ".wav") maior = std::max(maior, pico(e.path()));
  return maior;
}

struct Fim {
  int codigo = -1;
  std::string saida;
  int pico = 0;  // the loudest sample it wrote
};

// Runs the player to its end in `pasta` (the relative data folder lands there), then reads its
// WAV files.
Fim roda(std::vector<std::string> args, const fs::path& pasta, const fs::path& pasta_wav) {
  const test_support::Finished fim =
      test_support::run_player(std::move(args), pasta.string(), test_support::WorkingFolder::Given);
  return {fim.exit_code, fim.output, pico_da_pasta(pasta_wav)};
}

TEST(EstradaDoAudioScript, OPlayerPercorreAEstradaEOSomNaoEMudo) {
  estrada::EscolaDemo escola;
  ASSERT_TRUE(escola.ok()) << escola.erro();
  test_support::TempFolder temp;
  const fs::path pasta_wav = temp.file("som");
  fs::create_directories(pasta_wav);
  const std::string servidor = "127.0.0.1:" + std::to_string(escola.https_port());
  // The data folder relative to the player's working folder, as a user may type it: the shelf's
  // covers come from the cache through File:// addresses, which must still reach it.
  Fim estrada = roda({"--headless", "--fast-clock", "--data-dir", "data", "--audio-out",
                      "pcm:" + (pasta_wav / "saida.wav").string(), "--set", "production_server=" + servidor,
                      "--set", "video_server=127.0.0.1:" + std::to_string(escola.http_port()), "--set",
                      "ca_file=" + escola.ca(), "--set", "select_key=" + escola.chave(), "--set",
                      "probe_address=" + escola.https("/probe"), "--set", "device_root=" + temp.file("device"),
                      "--screenshot-dir", temp.path(), "--script", kScript},
                     temp.path(), pasta_wav);
  ASSERT_EQ(estrada.codigo, 0) << estrada.saida;
  // A spoken phrase at half volume peaks far above the noise floor of a silent file.
  EXPECT_GT(estrada.pico, 1000) << "the player's sound is silent";
  EXPECT_EQ(estrada.saida.find(estrada::kSenhaCoordenador), std::string::npos);
  EXPECT_EQ(estrada.saida.find(escola.chave()), std::string::npos);
}

}  // namespace
