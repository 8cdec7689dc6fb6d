// One book downloaded and unpacked by the download screen's pipeline, in the player's own frame
// loop (real clock, 60 frames a second, the rest of each frame waiting on the transfer's
// sockets), from a school server started by tests/bench/download_pipeline.sh. Prints:
//   pipeline_<label>_ms                 start of the download to the book's version recorded
//   pipeline_peak_mib_above_idle        highest resident size during it, above the idle screen's
//   pipeline_longest_frame_gap_ms       longest time between two frame starts during it
//
//   download_pipeline_bench --port P --ca CA_FILE --work DIR --book ID --tracks N [--label 300mb]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/player_settings.h"
#include "app/runtime.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/store/preferences.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Args {
  int port = 0;
  std::string ca, work, label = "300mb";
  int book = 9, tracks = 300;
};

bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--port") a.port = std::atoi(v.c_str());
    else if (k == "--ca") a.ca = v;
    else if (k == "--work") a.work = v;
    else if (k == "--book") a.book = std::atoi(v.c_str());
    else if (k == "--tracks") a.tracks = std::atoi(v.c_str());
    else if (k == "--label") a.label = v;
    else return false;
  }
  return a.port > 0 && !a.ca.empty() && !a.work.empty();
}

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// The download screen reduced to what the pipeline draws: the status line, the busy overlay,
// the progress box and one download control.
void write_assets(const fs::path& dir) {
  write(dir / "scenes/build.json", R"(["inicio", "download"])");
  write(dir / "scenes/inicio.json", R"({"objects": [{"name": "Vazia"}]})");
  write(dir / "scenes/download.json", R"({"objects": [{"name": "Canvas", "rect": {"anchor": "stretch"},
    "components": [{"type": "Canvas"}],
    "children": [
      {"name": "textoLoading", "components": [{"type": "Label"}]},
      {"name": "Loading", "active": false, "rect": {"anchor": "stretch"}, "components": [{"type": "Image"}]},
      {"name": "BoxDownload", "active": false, "components": [{"type": "Image"}], "children": [
        {"name": "TxtLivro", "components": [{"type": "Label"}]},
        {"name": "BarraLoad", "components": [{"type": "Image", "fill": 0, "fill_method": "horizontal"}]},
        {"name": "TxtPorcentagem", "components": [{"type": "Label"}]}]},
      {"name": "clickDownload", "components": [{"type": "Image"}, {"type": "Button"},
        {"type": "SimpleZipDownloader", "Baixa": true}]}]}]})");
}

long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  return 0;
}

// Lets the peak resident size start again from the current one.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a)) {
    std::fprintf(stderr, "usage: download_pipeline_bench --port P --ca CA --work DIR [--book ID --tracks N --label L]\n");
    return 2;
  }
  const fs::path work = a.work;
  write_assets(work / "assets");
  app::PlayerSettings settings;
  settings.host.data_folder = (work / "data").string();
  settings.school.production_server = {"127.0.0.1", a.port};
  settings.host.ca_file = a.ca;
  fs::create_directories(settings.host.data_folder);
  const std::string root = (work / "raiz").string() + "/";
  fs::create_directories(root);

  app::Runtime runtime;
  app::open_stores(runtime, settings.host.data_folder);
  runtime.http = app::make_http_client(a.ca);
  platform::Engine::Options eo;
  eo.assets_dir = (work / "assets").string();
  runtime.engine = std::make_unique<platform::Engine>(eo);
  app::wire(runtime, settings);
  platform::store::Preferences* prefs = runtime.prefs.get();
  platform::net::HttpClient& http = *runtime.http;
  platform::Engine& engine = *runtime.engine;

  std::string versions = "0";
  for (int i = 1; i < 223; ++i) versions += i == a.book ? ",1" : ",0";
  const std::string id = std::to_string(a.book);
  prefs->set_string("CaminhoEscolhido", root);
  prefs->set_string("LivrosDisponiveis", id + "|Livro grande|" + id + "|x|x|1|S|X|1*");
  std::string held = "0";
  for (int i = 1; i < 223; ++i) held += ",0";
  prefs->set_string("versoesUsuario", held);
  prefs->set_string("versoesZelvo", versions);
  prefs->set_string("IdDownload", id + ",");

  engine.scenes().load("download");
  engine.settle();
  const auto frame_time = std::chrono::microseconds(16667);
  auto run_frame = [&](Clock::time_point started) {
    engine.frame();
    // The player's pacing: while a transfer runs, the rest of the frame waits on its sockets.
    for (;;) {
      const double left = ms(started + frame_time - Clock::now());
      if (http.busy()) {
        http.wait(left > 1 ? left : 1);
        if (left <= 1) return;
        continue;
      }
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
      return;
    }
  };
  for (int i = 0; i < 60; ++i) run_frame(Clock::now());
  const long idle_kib = status_kib("VmRSS:");
  reset_peak();

  prefs->set_string("ComecaDownload", "S");
  const auto started = Clock::now();
  auto last = started;
  double longest_gap = 0;
  const std::string done_key = "VERSAOA" + id;
  while (prefs->integer(done_key) == 0 && prefs->string("erro").empty()) {
    const auto now = Clock::now();
    longest_gap = std::max(longest_gap, ms(now - last));
    last = now;
    run_frame(now);
    if (now - started > std::chrono::minutes(5)) break;
  }
  const double total = ms(Clock::now() - started);
  const long peak_kib = status_kib("VmHWM:");

  int tracks = 0;
  for (const auto& e : fs::recursive_directory_iterator(root + "modulo" + id))
    if (e.is_regular_file()) ++tracks;
  if (prefs->integer(done_key) == 0 || tracks != a.tracks || fs::exists(root + "modulo" + id + ".zip")) {
    std::fprintf(stderr, "download_pipeline_bench: the book did not arrive whole (%d of %d tracks, erro \"%s\")\n",
                 tracks, a.tracks, prefs->string("erro").c_str());
    return 1;
  }
  engine.scenes().clear();
  engine.settle();
  std::printf("pipeline_%s_ms: %.0f ms\n", a.label.c_str(), total);
  std::printf("pipeline_peak_mib_above_idle: %.1f MiB\n", (peak_kib - idle_kib) / 1024.0);
  std::printf("pipeline_longest_frame_gap_ms: %.1f ms\n", longest_gap);
  return 0;
}
