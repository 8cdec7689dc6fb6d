// The cost of one frame with 300 widgets on screen: a grid of 100 cards, each an image with a
// button and a label, on the headless software renderer at 1280 x 720. Each frame runs the
// engine's steps (start-up, per-frame steps, layout, tasks) and then draws the whole screen, as
// if something on it had changed. Prints the median and the 95th percentile over 600 frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/widgets/renderer.h"
#include "platform/widgets/widgets.h"

namespace {

constexpr int kCards = 100;  // three widgets each
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;

std::string card(int i) {
  std::string n = std::to_string(i);
  return R"({"name": "Cartao)" + n + R"(", "components": [{"type": "Image", "color": [237, 33, 57]},
    {"type": "Button"}], "children": [{"name": "Texto", "rect": {"anchor": "stretch", "margin": [6, 6, 6, 6]},
    "components": [{"type": "Label", "text": "Livro )" + n + R"(", "size": 20, "align": "center",
    "color": [255, 255, 255]}]}]})";
}

std::string design() {
  std::string cards;
  for (int i = 0; i < kCards; ++i) {
    if (i) cards += ",";
    cards += card(i);
  }
  return R"({"objects": [{"name": "Tela", "rect": {"anchor": "stretch"},
    "components": [{"type": "Canvas", "color": [250, 250, 252]}],
    "children": [{"name": "Grade", "rect": {"anchor": "top-left", "pos": [8, 8], "size": [1264, 0]},
      "components": [{"type": "Layout", "kind": "grid", "cell": [118, 60], "spacing": [8, 8], "columns": 10}],
      "children": [)" + cards + "]}]}]}";
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * (values.size() - 1))];
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "estante-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  const std::filesystem::path assets = pattern;
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes/build.json") << R"(["Grade"])";
  std::ofstream(assets / "scenes/Grade.json") << design();

  int code = 0;
  {
    platform::Engine engine({assets.string(), platform::Clock::Mode::Stepped, 1.0 / 60});
    platform::register_widgets(engine.registry());
    auto renderer = platform::Renderer::create(platform::Renderer::Mode::Headless, {1280, 720}, assets.string());
    engine.scenes().load(0);
    engine.settle();
    if (!renderer || !engine.scenes().active()) {
      std::fprintf(stderr, "frame bench: cannot set up the screen\n");
      code = 1;
    } else {
      std::vector<double> ms;
      for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) {
        auto started = std::chrono::steady_clock::now();
        engine.frame();
        renderer->draw_frame(engine);
        benchmark::ClobberMemory();
        auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (i >= kWarmUpFrames) ms.push_back(took);
      }
      std::printf("frame_300_widgets_median_ms: %.3f ms\n", percentile(ms, 0.5));
      std::printf("frame_300_widgets_p95_ms: %.3f ms\n", percentile(ms, 0.95));
    }
  }
  std::filesystem::remove_all(assets);
  return code;
}
