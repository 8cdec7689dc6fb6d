// The video catalogue and one video's download on a whole headless player (the software renderer
// drawing every frame at 1280 x 720, frames paced as the player paces them) against the stand-in
// school on loopback:
//   - a folder of 500 videos, 100 of them among the saved video downloads: from the tap on the
//     folder to the end of the first frame drawn with its level, then the median frame;
//   - one 500 MB video: from the tap on its button to the file closed and recorded, against
//     `curl -o` of the same file from the same server in the same round (the medians of five
//     rounds, which of the two goes first alternating, so neither always meets the machine as
//     the other left it), and the longest gap between the starts of two frames while it ran (the
//     longest of all). The served file is on the disk before the first round and in the page
//     cache for both.
// Usage: video_download_bench WORK_FOLDER (the 500 MB file is written below it twice).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/ControleInfos.h"
#include "core/estado.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "platform/widgets/label.h"
#include "platform/widgets/renderer.h"
#include "school/school_fixture.h"
#include "video/DownloadVideo.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;
using relogio = std::chrono::steady_clock;

constexpr int kVideos = 500;
constexpr int kSalvos = 100;
constexpr std::uintmax_t kGrande = 500ull * 1000 * 1000;
constexpr int kQuadrosMedidos = 600;
constexpr int kRodadas = 5;
const std::string kGrandeNome = "grande.mp4";

double ms(relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string catalogo() {
  std::string videos = "{\"Video\":\"" + kGrandeNome + "\"}";
  for (int i = 1; i < kVideos; ++i) videos += ",{\"Video\":\"Aula " + std::to_string(i) + ".mp4\"}";
  return R"({"data":[{"CaminhoRaiz":"bench/","Livro":"Livro Bench","Modulo":[{"Titulo":"Pasta","Conteudo":[{"Pasta":"","Videos":[)" +
         videos + "]}]}]}]}";
}

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class Medidor {
 public:
  explicit Medidor(test_support::TestWorld& w) : w_(w) {}

  // One frame as the player runs it: the engine's steps, a redraw when something changed on
  // screen (every frame when `sempre`, to measure a full frame), then the rest of the 1/60 s
  // waiting on the network while transfers run.
  void quadro(bool sempre = true) {
    const auto inicio = relogio::now();
    if (ultimo_inicio_ != relogio::time_point{}) maior_intervalo_ = std::max(maior_intervalo_, ms(inicio - ultimo_inicio_));
    ultimo_inicio_ = inicio;
    w_.engine().frame();
    if (platform::take_screen_invalidation() || sempre) w_.renderer()->draw_frame(w_.engine());
    fim_desenho_ = relogio::now();
    ultimo_custo_ = ms(fim_desenho_ - inicio);
    for (;;) {
      const double falta = 1000.0 / 60 - ms(relogio::now() - inicio);
      if (falta <= 0.5) return;
      if (w_.http().busy())
        w_.http().wait(falta);
      else
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(falta));
    }
  }
  // A tap as a finger makes it: down in one frame, up in the next (the handler runs there).
  void toca(platform::Object* o) {
    const platform::Vec2 centro = o->screen_rect().center();
    w_.input().pointer_down(centro);
    quadro();
    w_.input().pointer_up(centro);
  }
  void zera_intervalo() {
    maior_intervalo_ = 0;
    ultimo_inicio_ = {};
  }
  double maior_intervalo() const { return maior_intervalo_; }
  double ultimo_custo() const { return ultimo_custo_; }
  relogio::time_point fim_desenho() const { return fim_desenho_; }

 private:
  test_support::TestWorld& w_;
  relogio::time_point ultimo_inicio_ = {}, fim_desenho_ = {};
  double maior_intervalo_ = 0;
  double ultimo_custo_ = 0;
};

platform::Object* botao(test_support::TestWorld& w, const std::string& rotulo) {
  platform::Object* caixa = w.find("BoxBotoes");
  if (!caixa) return nullptr;
  for (const auto& b : caixa->children()) {
    auto* l = b->get_in_children<platform::Label>();
    if (!b->destroying() && l && l->text() == rotulo) return b.get();
  }
  return nullptr;
}

std::size_t botoes(test_support::TestWorld& w) {
  std::size_t n = 0;
  if (platform::Object* caixa = w.find("BoxBotoes"))
    for (const auto& b : caixa->children()) n += !b->destroying();
  return n;
}

bool escreve_no_disco(const fs::path& arquivo) {
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

int falha(const char* o_que) {
  std::fprintf(stderr, "video download bench: %s\n", o_que);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return falha("usage: video_download_bench WORK_FOLDER");
  const fs::path trabalho = argv[1];
  reset_static_state();
  school_fixture::SchoolFixture escola;
  const fs::path grande = fs::path(escola.content()) / "mp4_zip/bench/Pasta" / kGrandeNome;
  fs::create_directories(grande.parent_path());
  {
    // Real bytes on the disk, so both clients read the same pages from the same cache; written
    // back before the first round, so that writing them back does not fall on one of the rounds.
    std::ofstream saida(grande, std::ios::binary);
    std::vector<char> bloco(1 << 20, 'v');
    for (std::uintmax_t escrito = 0; escrito < kGrande; escrito += bloco.size())
      saida.write(bloco.data(), static_cast<std::streamsize>(std::min<std::uintmax_t>(bloco.size(), kGrande - escrito)));
  }
  if (!escreve_no_disco(grande)) return falha("the served file could not be written back");

  test_support::TestWorld::Config config = escola.world_config();
  config.renderer = true;
  test_support::TestWorld w(config);
  escola.point(w);
  if (!w.renderer()) return falha("no renderer");
  fs::create_directories(trabalho / "pacote");
  std::ofstream(trabalho / "pacote/1.json") << catalogo();
  w.settings().asset_folder = (trabalho / "pacote").string();
  const std::string raiz = (trabalho / "conteudo/Orlan Audios/").string();
  w.prefs().set_string("CaminhoEscolhido", raiz);
  w.prefs().set_string("IdDownload", "1");
  ControleInfos::StrIDLIvro = "1";
  ControleInfos::DigitouSenha = true;
  for (int i = 1; i <= kSalvos; ++i)
    ControleInfos::StrSaveDown.ListaDownload.push_back({"1", "Aula " + std::to_string(i) + ".mp4", "Pasta", "/x"});
  ControleInfos::SaveDataDown();

  Medidor m(w);
  w.load("telaVideos");
  for (int i = 0; i < 600 && !botao(w, "Pasta"); ++i) m.quadro();
  // Taps count once the new screen has settled.
  while (w.input().settling()) m.quadro();
  platform::Object* pasta = botao(w, "Pasta");
  if (!pasta) return falha("the catalogue did not open");

  // The folder: from the tap to the end of the first frame drawn with its level.
  const platform::Vec2 centro = pasta->screen_rect().center();
  w.input().pointer_down(centro);
  m.quadro();
  w.input().pointer_up(centro);
  const auto tocou = relogio::now();
  double ate_o_nivel = 0;
  for (int i = 0; i < 10 && !ate_o_nivel; ++i) {
    m.quadro();
    // The frame ends with its draw; the pacing wait after it is not part of the level's cost.
    if (botoes(w) == static_cast<std::size_t>(kVideos)) ate_o_nivel = ms(m.fim_desenho() - tocou);
  }
  if (!ate_o_nivel) {
    std::fprintf(stderr, "%zu buttons\n", botoes(w));
    return falha("the folder's level did not show");
  }
  std::vector<double> quadros;
  for (int i = 0; i < kQuadrosMedidos; ++i) {
    m.quadro();
    quadros.push_back(m.ultimo_custo());
  }

  // The 500 MB video, five rounds, each the player's download and curl's, in turn first; the medians.
  const fs::path baixado = fs::path(raiz).parent_path().parent_path() / "Orlan Videos/Livro Bench/Pasta" / kGrandeNome;
  const std::string url = escola.http("/restrita/orlan/pedagogico/conteudo_digital_orlan/mp4_zip/bench/Pasta/" + kGrandeNome);
  const fs::path destino = trabalho / "curl.mp4";
  const std::string comando = "curl -s -f -o '" + destino.string() + "' '" + url + "'";
  auto* catalogo = w.engine().find_component<DownloadVideo>();
  // The size of the file when the download reports it saved (the player, opening next, drops a
  // file it cannot play, as these bytes are no real video).
  std::uintmax_t salvo = 0;
  const int observador = platform::log::add_observer([&](platform::log::Level, std::string_view linha) {
    if (linha.starts_with("SUCESS ::: ") && fs::exists(baixado)) salvo = fs::file_size(baixado);
  });
  std::vector<double> tempos_jogador, tempos_curl, intervalos;
  const auto pelo_jogador = [&]() -> const char* {
    platform::Object* video = botao(w, kGrandeNome);
    if (!video || !catalogo) return "the big video's button is missing";
    m.toca(video);
    m.zera_intervalo();
    const auto inicio = relogio::now();
    do m.quadro(false);
    while (catalogo->baixando);
    tempos_jogador.push_back(ms(relogio::now() - inicio));
    intervalos.push_back(m.maior_intervalo());
    if (salvo != kGrande) return "the downloaded file is not whole";
    salvo = 0;
    // As if never downloaded: the record and the file go, the player closes.
    std::erase_if(ControleInfos::StrSaveDown.ListaDownload, [](const InfosDownload& x) { return x.StrVideo == kGrandeNome; });
    ControleInfos::SaveDataDown();
    fs::remove(baixado);
    w.engine().scenes().unload("CenaVideo");
    m.quadro(false);
    while (w.input().settling()) m.quadro(false);
    return nullptr;
  };
  const auto pelo_curl = [&]() -> const char* {
    const auto curl_inicio = relogio::now();
    if (std::system(comando.c_str()) != 0) return "curl failed";
    tempos_curl.push_back(ms(relogio::now() - curl_inicio));
    if (fs::file_size(destino) != kGrande) return "curl's file is not whole";
    fs::remove(destino);
    return nullptr;
  };
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    const bool curl_primeiro = rodada % 2 == 1;
    if (const char* erro = curl_primeiro ? pelo_curl() : pelo_jogador()) return falha(erro);
    if (const char* erro = curl_primeiro ? pelo_jogador() : pelo_curl()) return falha(erro);
  }
  platform::log::remove_observer(observador);
  fs::remove(grande);
  const double jogador = mediana(tempos_jogador), curl = mediana(tempos_curl);
  const double maior_intervalo = *std::max_element(intervalos.begin(), intervalos.end());

  std::printf("video_download_vs_curl_ratio: %.3f x (player %.0f ms, curl %.0f ms)\n", jogador / curl, jogador, curl);
  std::printf("video_download_longest_frame_gap_ms: %.2f ms\n", maior_intervalo);
  std::printf("video_catalogue_500_build_ms: %.2f ms\n", ate_o_nivel);
  std::printf("video_catalogue_500_frame_median_ms: %.3f ms\n", mediana(quadros));
  return 0;
}
