// Removing a book of 300 tracks from the bookshelf, headless at 1280 x 720 with every frame
// drawn: from the confirmed password ("ApagarLivro" = "S", what the password panel writes once it
// has checked the password) to the reloaded shelf with its remaining covers. The cover is chosen
// beforehand by a real long press. The median of several removals, each of a freshly made book.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ControleLivros.h"
#include "core/estado.h"
#include "platform/io/picture_codec.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "platform/widgets/renderer.h"
#include "screens/removal/desenho_remocao.h"
#include "world/test_world.h"

namespace {

constexpr int kFaixas = 300;
constexpr int kLicoes = 10;
constexpr int kOutrosLivros = 8;
constexpr int kRemocoes = 15;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void capa_em_cache(test_support::TestWorld& w, int id) {
  platform::Picture capa{200, 280, std::vector<std::uint8_t>(200 * 280 * 4, static_cast<std::uint8_t>(id * 13))};
  std::vector<std::uint8_t> png = platform::encode_png(capa);
  std::ofstream(w.data_dir() + "/capa" + std::to_string(id) + ".jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// A book folder of 300 tracks in 10 lessons, with its exams folder.
void cria_livro(const std::string& raiz, int id) {
  const std::string livro = raiz + "modulo" + std::to_string(id);
  const std::vector<char> faixa(16 * 1024, 'x');
  for (int i = 0; i < kFaixas; ++i) {
    std::string licao = livro + "/Lição " + std::to_string(i % kLicoes + 1);
    std::filesystem::create_directories(licao);
    std::ofstream(licao + "/Faixa " + std::to_string(i) + ".ogg", std::ios::binary).write(faixa.data(), faixa.size());
  }
  std::filesystem::create_directories(livro + "p/Prova 1");
  std::ofstream(livro + "p/Prova 1/Faixa 01.ogg") << "x";
}

void desenha(test_support::TestWorld& w) {
  w.engine().frame();
  w.renderer()->draw_frame(w.engine());
}

bool estante_pronta(test_support::TestWorld& w, std::size_t capas) {
  platform::Object* painel = w.find("painel");
  return painel && painel->children().size() == capas;
}

// One removal; a negative figure when it did not end on the reloaded shelf.
double uma_remocao(const remocao_teste::AssetsComRemocao& assets) {
  reset_static_state();
  test_support::TestWorld::Config config;
  config.assets_dir = assets.pasta();
  config.renderer = true;
  test_support::TestWorld w(config);
  w.ajustes().production_server = {"127.0.0.1", 9};  // no server: covers come from the cache
  w.ajustes().probe_address = "https://127.0.0.1:9/probe";
  const std::string raiz = w.root() + "/conteudo/";
  w.prefs().set_string("CaminhoEscolhido", raiz);
  std::string versoes = "0";
  for (int id = 1; id <= kOutrosLivros + 1; ++id) {
    ControleLivros::StrSave.ListaDownload.push_back({std::to_string(id), "", "", 0, raiz});
    capa_em_cache(w, id);
    versoes += ",1";
  }
  w.prefs().set_string("versoesUsuario", versoes);
  cria_livro(raiz, 1);
  w.load("telaLivros");
  for (int i = 0; i < 30; ++i) desenha(w);
  platform::Object* capa = w.find("painel")->child("1");
  if (!capa) return -1;
  platform::Vec2 centro = capa->screen_rect().center();
  w.input().pointer_down(centro);
  for (int i = 0; i < 50; ++i) desenha(w);
  w.input().pointer_up(centro);
  for (int i = 0; i < 12; ++i) desenha(w);
  w.find("painel")->set_name("painelAntigo");

  auto t = Clock::now();
  w.prefs().set_string("ApagarLivro", "S");
  for (int i = 0; i < 600 && !estante_pronta(w, kOutrosLivros); ++i) desenha(w);
  double ms = ms_since(t);
  bool ok = estante_pronta(w, kOutrosLivros) && !std::filesystem::exists(raiz + "modulo1");
  return ok ? ms : -1;
}

}  // namespace

int main() {
  remocao_teste::AssetsComRemocao assets;
  std::vector<double> ms;
  for (int i = 0; i < kRemocoes; ++i) {
    double x = uma_remocao(assets);
    if (x < 0) {
      std::fprintf(stderr, "removal bench: the removal did not end on the reloaded shelf\n");
      return 1;
    }
    ms.push_back(x);
  }
  std::printf("removal_300_tracks_median_ms: %.1f ms\n", median(ms));
  return 0;
}
