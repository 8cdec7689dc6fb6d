// The video road to the picture as the real player walks it: build/bin/estante, headless on the
// real clock (the video plays in real time), its sound written to WAV files, driven by
// tests/e2e/video_player_road.txt against the stand-in school serving the demo content. The
// picture in the player must not be blank and must change between the two screenshots taken a
// second apart; the sound must not be silent; the volume and both downloads must be recorded.
// Then the lessons screen's road to the simple player "playerv" (tests/e2e/video_lessons_road.txt
// and its second run), once per mode of the device description.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "e2e/audio_road/escola_demo.h"
#include "platform/io/picture_codec.h"
#include "world/player_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kScript = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/video_player_road.txt";
// The video area below the control bar (the bar is 230 px tall over a 1280 x 720 screen).
constexpr int kTopoDoVideo = 240;

std::string le(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  std::stringstream texto;
  texto << in.rdbuf();
  return texto.str();
}

// The loudest 16-bit sample of the WAV files in the folder.
int pico(const fs::path& pasta) {
  int maior = 0;
  for (const auto& e : fs::directory_iterator(pasta)) {
    if (e.path().extension() != ".wav") continue;
    const std::string b = le(e.path());
    for (std::size_t at = 12; at + 8 <= b.size();) {
      std::uint32_t tamanho = 0;
      std::memcpy(&tamanho, b.data() + at + 4, 4);
      if (b.compare(at, 4, "data") == 0) {
        for (std::size_t i = at + 8; i + 1 < b.size(); i += 2) {
          std::int16_t s = 0;
          std::memcpy(&s, b.data() + i, 2);
          maior = std::max(maior, std::abs(static_cast<int>(s)));
        }
        break;
      }
      at += 8 + tamanho + (tamanho & 1);
    }
  }
  return maior;
}

// Runs the player to its end and returns its exit code, reading the loudest sample of its WAV
// files while it runs: each new player reuses the file of one that has gone.
int roda(std::vector<std::string> args, const fs::path& pasta, const fs::path& som, int& maior, std::string& saida) {
  const std::string estante = std::string(ESTANTE_BIN_DIR) + "/estante";
  args.insert(args.begin(), estante);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string arquivo = (pasta / "estante.out").string();
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, arquivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&acoes, 1, 2);
  pid_t pid = -1;
  int codigo = -1;
  if (posix_spawn(&pid, estante.c_str(), &acoes, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    for (;;) {
      maior = std::max(maior, pico(som));
      const pid_t fim = waitpid(pid, &status, WNOHANG);
      if (fim == pid) break;
      if (fim < 0 && errno != EINTR) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (WIFEXITED(status)) codigo = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&acoes);
  saida = le(arquivo);
  return codigo;
}

struct Area {
  int cores = 0;               // distinct colours
  std::vector<std::uint8_t> rgb;
};

Area area_do_video(const fs::path& png) {
  Area a;
  auto p = platform::load_picture_file(png.string());
  if (!p || p->width != 1280 || p->height != 720) return a;
  std::set<std::uint32_t> cores;
  for (int y = kTopoDoVideo; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      const std::uint8_t* px = p->rgba.data() + (std::size_t(y) * p->width + x) * 4;
      cores.insert(std::uint32_t(px[0]) << 16 | std::uint32_t(px[1]) << 8 | px[2]);
      a.rgb.insert(a.rgb.end(), px, px + 3);
    }
  a.cores = static_cast<int>(cores.size());
  return a;
}

double fracao_diferente(const Area& a, const Area& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
  std::size_t diferentes = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3)
    if (std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 30)
      ++diferentes;
  return double(diferentes) / (a.rgb.size() / 3);
}

TEST(EstradaDoVideoScript, DoCatalogoAImagemQueSeMoveEAoSom) {
  estrada::EscolaDemo escola;
  ASSERT_TRUE(escola.ok()) << escola.erro();
  test_support::TempFolder temp;
  const fs::path som = temp.file("som");
  const fs::path fotos = temp.file("fotos");
  fs::create_directories(som);
  fs::create_directories(fotos);
  const std::string data = temp.file("data");
  const std::string servidor = "127.0.0.1:" + std::to_string(escola.https_port());
  int maior = 0;
  std::string saida;
  const int codigo = roda(
      {"--headless", "--data-dir", data, "--audio-out", "pcm:" + (som / "saida.wav").string(),
       "--set", "production_server=" + servidor, "--set", "video_server=127.0.0.1:" + std::to_string(escola.http_port()),
       "--set", "ca_file=" + escola.ca(), "--set", "select_key=" + escola.chave(),
       "--set", "probe_address=" + escola.https("/probe"), "--set", "device_root=" + temp.file("device"),
       "--screenshot-dir", fotos.string(), "--script", kScript},
      temp.path(), som, maior, saida);
  ASSERT_EQ(codigo, 0) << saida;
  EXPECT_EQ(saida.find(estrada::kSenhaCoordenador), std::string::npos);

  const Area a = area_do_video(fotos / "02-tocando-a.png");
  const Area b = area_do_video(fotos / "03-tocando-b.png");
  EXPECT_GT(a.cores, 50) << "the picture is blank";
  EXPECT_GT(b.cores, 50) << "the picture is blank";
  EXPECT_GT(fracao_diferente(a, b), 0.01) << "the picture does not move";
  EXPECT_GT(maior, 1000) << "the video's sound is silent";

  test_support::Finished dump = test_support::run_player({"--data-dir", data, "--prefs", "dump"}, temp.path());
  ASSERT_EQ(dump.exit_code, 0) << dump.output;
  auto prefs = test_support::parse_prefs_dump(dump.output);
  EXPECT_NEAR(std::stod(prefs["VolumeVideo"]), 0.8, 1e-4);
  for (const char* video : {"Aula 1.mp4", "Aula 2.mp4"})
    EXPECT_NE(prefs["SaveDownload"].find(video), std::string::npos) << prefs["SaveDownload"];
}

// The lessons screen in video mode with online storage opens book 1's video in "playerv", in the
// mode the device description picks: a fresh install on API 26, its second run on API 27, and a
// fresh install whose description does not parse. The scripts check each mode on screen.
TEST(EstradaDoVideoScript, AsLicoesAbremOVideoNoPlayerSimplesNoModoDoAparelho) {
  estrada::EscolaDemo escola;
  ASSERT_TRUE(escola.ok()) << escola.erro();
  test_support::TempFolder temp;
  const std::string data = temp.file("data");
  const std::string licao = data + "/Online/modulov1/Apresentação.mp4";
  fs::create_directories(temp.file("fotos"));
  struct Caso {
    const char* descricao;
    const char* roteiro;
    const char* log;
    bool nova_instalacao;
  };
  const Caso casos[] = {
      {"Android OS 8.0.0 / API-26 (OPR6.170623.013)", "video_lessons_road.txt", "PLAYER LOCAL", true},
      {"Android OS 8.1.0 / API-27 (OPM1.171019.011)", "video_lessons_road_again.txt", "PLAYER NATIVO", false},
      {"Sistema sem versão", "video_lessons_road.txt", "PLAYER LOCAL", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    if (c.nova_instalacao) fs::remove_all(data);
    test_support::Finished run = test_support::run_player(
        {"--headless", "--data-dir", data, "--audio-out", "null",
         "--set", "production_server=127.0.0.1:" + std::to_string(escola.https_port()),
         "--set", "video_server=127.0.0.1:" + std::to_string(escola.http_port()), "--set", "ca_file=" + escola.ca(),
         "--set", "select_key=" + escola.chave(), "--set", "probe_address=" + escola.https("/probe"),
         "--set", "device_root=" + temp.file("device"), "--set", std::string("device_description=") + c.descricao,
         "--screenshot-dir", temp.file("fotos"), "--script", std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/" + c.roteiro},
        temp.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find(c.log), std::string::npos);
    test_support::Finished dump = test_support::run_player({"--data-dir", data, "--prefs", "dump"}, temp.path());
    EXPECT_EQ(fs::path(test_support::parse_prefs_dump(dump.output)["nomeAudio"]).lexically_normal(), fs::path(licao));
    EXPECT_EQ(fs::file_size(licao), fs::file_size(escola.conteudo() + "/video/modulov1/Apresentação.mp4"));
  }
}

}  // namespace
