// The layers of the source tree, lowest first: platform; core and ui; service; storage and
// content; library; removal; video; app. A folder may include only folders of lower layers (and
// itself); an include that points up, or sideways into a peer of its own layer, fails here with
// the file and the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kLayer = {
    {"platform", 0}, {"core", 1},    {"ui", 1},      {"service", 2}, {"storage", 3},
    {"content", 3},  {"library", 4}, {"removal", 5}, {"video", 6},   {"app", 7},
};

std::vector<std::string> upward_includes(const fs::path& src) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([a-z_]+)/)");
  std::vector<std::string> found;
  for (const auto& [folder, layer] : kLayer) {
    if (!fs::exists(src / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        auto target = kLayer.find(m[1].str());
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
