// The download screen with 223 books listed and every cover in the cover cache: the median cost
// of a frame (the engine's steps, then a full redraw on the headless software renderer at
// 1280 x 720) once the list is built and the covers show. No server answers: the screen stays
// with its covers from the cache, as on a device without connection.
// Then 10 000 books: the time from the load of "download" to the end of the first frame drawn
// with every book's control built.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/estado.h"
#include "service/LivrosZelvo.h"
#include "platform/host/files.h"
#include "platform/io/picture_codec.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/image.h"
#include "platform/widgets/renderer.h"
#include "world/loopback.h"
#include "world/test_world.h"

namespace {

constexpr int kLivros = 223;
constexpr int kMuitosLivros = 10000;
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;

std::string book_list(int books) {
  std::string list;
  for (int id = 1; id <= books; ++id)
    list += std::to_string(id) + "|Livro " + std::to_string(id) + "|" + std::to_string(id) + "|Inglês|Básico|1|S|L|1*";
  return list;
}

// A cover of the demo server's size (300 x 420), a colour per book.
platform::Picture cover(int id) {
  constexpr int kWidth = 300, kHeight = 420;
  platform::Picture p{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight * 4, 255)};
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = static_cast<std::uint8_t>(id * 37);
    p.rgba[i + 1] = static_cast<std::uint8_t>(i / 4 % kWidth);
  }
  return p;
}

bool covers_shown(platform::Object& painel) {
  for (auto& row : painel.children()) {
    auto* image = row->get<platform::RawImage>();
    if (!image || !image->texture()) return false;
  }
  return !painel.children().empty();
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * (values.size() - 1))];
}

std::unique_ptr<test_support::TestWorld> world(int books, bool cover_per_book) {
  reset_static_state();
  LivrosZelvo::Livros.clear();  // the parsed list outlives scenes, as the application's does
  test_support::TestWorld::Config config;
  config.renderer = true;
  auto w = std::make_unique<test_support::TestWorld>(config);
  if (!w->renderer()) return nullptr;
  test_support::without_network(*w);
  w->prefs().set_string("LivrosDisponiveis", book_list(books));
  w->prefs().set_string("comecoOuDownload", "1");
  w->prefs().set_string("status", "O");
  w->prefs().set_string("CaminhoEscolhido", w->root() + "/conteudo/Orlan Audios/");
  const std::vector<std::uint8_t> shared = platform::encode_png(cover(1));
  for (int id = 1; id <= books; ++id) {  // plain writes: the cache's own syncs would cost minutes
    const std::vector<std::uint8_t> png = cover_per_book ? platform::encode_png(cover(id)) : shared;
    std::ofstream(w->data_dir() + "/capa" + std::to_string(id) + ".jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  return w;
}

using clock = std::chrono::steady_clock;

double ms_since(clock::time_point t) { return std::chrono::duration<double, std::milli>(clock::now() - t).count(); }

// From the load to the end of the first frame drawn with every book's control built.
int measure_load_of_many_books() {
  std::unique_ptr<test_support::TestWorld> w = world(kMuitosLivros, false);
  if (!w) return 1;
  const auto started = clock::now();
  w->load("download");
  platform::Object* painel = w->find("painel");
  for (int frame = 0; painel && frame < 20000; ++frame) {
    w->engine().frame();
    w->renderer()->draw_frame(w->engine());
    if (painel->children().size() >= static_cast<std::size_t>(kMuitosLivros)) break;
  }
  const double took = ms_since(started);
  if (!painel || painel->children().size() != static_cast<std::size_t>(kMuitosLivros)) {
    std::fprintf(stderr, "download screen bench: %zu rows of %d\n", painel ? painel->children().size() : 0,
                 kMuitosLivros);
    return 1;
  }
  std::printf("download_screen_10000_books_to_frame_ms: %.1f ms\n", took);
  return 0;
}

int measure_frames() {
  std::unique_ptr<test_support::TestWorld> world_223 = world(kLivros, true);
  if (!world_223) {
    std::fprintf(stderr, "download screen bench: no renderer\n");
    return 1;
  }
  test_support::TestWorld& w = *world_223;

  w.load("download");
  platform::Object* painel = w.find("painel");
  if (!painel) {
    std::fprintf(stderr, "download screen bench: the screen has no list\n");
    return 1;
  }
  w.run_until([&] { return covers_shown(*painel); }, 5);
  if (painel->children().size() != static_cast<std::size_t>(kLivros) || !covers_shown(*painel)) {
    std::fprintf(stderr, "download screen bench: %zu rows, covers %s\n", painel->children().size(),
                 covers_shown(*painel) ? "shown" : "missing");
    return 1;
  }

  std::vector<double> ms, engine_ms;
  for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) {
    auto started = clock::now();
    w.engine().frame();
    double steps = ms_since(started);
    w.renderer()->draw_frame(w.engine());
    benchmark::ClobberMemory();
    double took = ms_since(started);
    if (i >= kWarmUpFrames) {
      ms.push_back(took);
      engine_ms.push_back(steps);
    }
  }
  std::printf("download_screen_223_books_frame_median_ms: %.3f ms\n", percentile(ms, 0.5));
  std::printf("download_screen_223_books_frame_p95_ms: %.3f ms\n", percentile(ms, 0.95));
  std::printf("download_screen_223_books_engine_steps_median_ms: %.3f ms\n", percentile(engine_ms, 0.5));
  return 0;
}

}  // namespace

int main() {
  if (const int failed = measure_frames()) return failed;
  return measure_load_of_many_books();
}
