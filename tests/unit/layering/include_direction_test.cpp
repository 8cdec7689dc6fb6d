// The layers of the source tree, lowest first: platform; core and ui; service; storage and
// content; library; removal; video; app. A folder may include only folders of lower layers (and
// itself); an include that points up, or sideways into a peer of its own layer, fails here with
// the file and the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kLayer = {
    {"platform", 0}, {"core", 1},    {"ui", 1},      {"service", 2}, {"storage", 3},
    {"content", 3},  {"library", 4}, {"removal", 5}, {"video", 6},   {"app", 7},
};

// The top folder of a quoted include ("core/kit.h" -> "core"). Read by hand: std::regex trips a
// false -Wmaybe-uninitialized of g++ 12 under the sanitizers.
std::optional<std::string> included_folder(const std::string& line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return std::nullopt;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::nullopt;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return std::nullopt;
  const std::size_t start = i + 1, end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz_", start);
  if (end == start || end == std::string::npos || line[end] != '/') return std::nullopt;
  return line.substr(start, end - start);
}

std::vector<std::string> upward_includes(const fs::path& src) {
  std::vector<std::string> found;
  for (const auto& [folder, layer] : kLayer) {
    if (!fs::exists(src / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        const std::optional<std::string> included = included_folder(line);
        if (!included) continue;
        auto target = kLayer.find(*included);
        if (target == kLayer.end() || target->first == folder || target->second < layer) continue;
        found.push_back(fs::relative(entry.path(), src).string() + ":" + std::to_string(n) + ": " + line);
      }
    }
  }
  return found;
}

TEST(Layering, NoFolderIncludesALayerAboveOrBesideIt) {
  for (const std::string& include : upward_includes(fs::path(ESTANTE_SOURCE_DIR) / "src")) ADD_FAILURE() << include;
}

}  // namespace
