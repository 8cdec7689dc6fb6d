// The bookshelf with 100 covers and the lessons screen of a book folder with 1000 lessons, on the
// headless software renderer at 1280 x 720: the median cost of a frame (the engine's steps and a
// full redraw, as if something on screen had changed), and the median time to build the
// 1000-lesson listing (list the folder, replace the buttons of the previous listing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ControleLivros.h"
#include "core/estado.h"
#include "library/telaLicao.h"
#include "platform/io/picture_codec.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/image.h"
#include "platform/widgets/renderer.h"
#include "world/test_world.h"

namespace {

constexpr int kCapas = 100;
constexpr int kLicoes = 1000;
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;
constexpr int kBuilds = 21;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::unique_ptr<test_support::TestWorld> mundo() {
  reset_static_state();
  test_support::TestWorld::Config config;
  config.renderer = true;
  auto w = std::make_unique<test_support::TestWorld>(config);
  // No server: covers come from the cache, and nothing waits on the network.
  w->ajustes().production_server = {"127.0.0.1", 9};
  w->ajustes().probe_address = "https://127.0.0.1:9/probe";
  w->prefs().set_string("CaminhoEscolhido", w->root() + "/conteudo/");
  return w;
}

double frame_median(test_support::TestWorld& w) {
  std::vector<double> ms;
  for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) {
    auto t = Clock::now();
    w.engine().frame();
    w.renderer()->draw_frame(w.engine());
    benchmark::ClobberMemory();
    if (i >= kWarmUpFrames) ms.push_back(ms_since(t));
  }
  return median(ms);
}

void capa_em_cache(test_support::TestWorld& w, int id) {
  platform::Picture capa{200, 280, std::vector<std::uint8_t>(200 * 280 * 4)};
  for (std::size_t i = 0; i < capa.rgba.size(); ++i) capa.rgba[i] = static_cast<std::uint8_t>((i * 7 + id * 31) % 251);
  std::vector<std::uint8_t> png = platform::encode_png(capa);
  std::ofstream(w.data_dir() + "/capa" + std::to_string(id) + ".jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

bool estante_100_capas() {
  auto w = mundo();
  for (int id = 1; id <= kCapas; ++id) {
    ControleLivros::StrSave.ListaDownload.push_back({std::to_string(id), "", "", 0, ""});
    capa_em_cache(*w, id);
  }
  w->prefs().set_integer("PriPri", 1);
  w->load("telaLivros");
  platform::Object* painel = w->find("painel");
  auto todas_mostradas = [&] {
    int n = 0;
    for (auto& c : painel->children())
      if (c->get<platform::RawImage>()->texture()) ++n;
    return n == kCapas;
  };
  if (!w->run_until(todas_mostradas, 10)) {
    std::fprintf(stderr, "shelf bench: the covers did not show\n");
    return false;
  }
  std::printf("shelf_100_covers_frame_median_ms: %.3f ms\n", frame_median(*w));
  return true;
}

bool licoes_1000() {
  auto w = mundo();
  std::string livro = w->root() + "/conteudo/modulo7";
  for (int i = 1; i <= kLicoes; ++i) std::filesystem::create_directories(livro + "/Lição " + std::to_string(i));
  w->prefs().set_integer("livroClicado", 7);
  w->prefs().set_string("nomeLivro", "Inglês 7");
  w->load("telaLicao");
  w->run_seconds(0.5);
  telaLicao* tela = telaLicao::instancia;
  if (!tela || w->find("painel")->children().size() != kLicoes) {
    std::fprintf(stderr, "shelf bench: the lessons did not list\n");
    return false;
  }
  std::printf("lessons_1000_frame_median_ms: %.3f ms\n", frame_median(*w));
  std::vector<double> builds;
  for (int i = 0; i < kBuilds; ++i) {
    auto t = Clock::now();
    tela->CarregaListaPastas(tela->caminho);
    builds.push_back(ms_since(t));
    w->run_seconds(0.3);  // the old buttons go, the new ones start
  }
  std::printf("lessons_1000_build_ms: %.3f ms\n", median(builds));
  return true;
}

}  // namespace

int main() {
  bool ok = estante_100_capas();
  ok = licoes_1000() && ok;
  return ok ? 0 : 1;
}
