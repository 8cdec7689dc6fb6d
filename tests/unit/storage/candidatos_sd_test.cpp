// The SD card probe's order, on a pretend device built in a temporary folder.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "platform/host/device_path.h"
#include "platform/host/settings.h"
#include "storage/candidatos_sd.h"
#include "support/folder/temp_folder.h"

namespace {

namespace fs = std::filesystem;


class ProbeOrder : public testing::Test {
 protected:
  ProbeOrder() { settings.device_root = device.path(); }
  void mount(std::string_view path) { fs::create_directories(platform::device_path(settings, std::string(path))); }
  std::string found() { return storage::primeiro_ponto_de_montagem(settings).value_or("none"); }
  std::string at(std::string_view path) { return platform::device_path(settings, std::string(path)); }

  test_support::TempFolder device;
  platform::Settings settings;
};

TEST_F(ProbeOrder, NothingMountedFindsNothing) {
  EXPECT_EQ(storage::primeiro_ponto_de_montagem(settings), std::nullopt);
  // A file where a mount point would be is not a mount point.
  fs::create_directories(at("/storage"));
  std::FILE* f = std::fopen(at("/storage/sdcard0").c_str(), "w");
  ASSERT_TRUE(f);
  std::fclose(f);
  EXPECT_EQ(storage::primeiro_ponto_de_montagem(settings), std::nullopt);
}

TEST_F(ProbeOrder, InternalSharedStorageBeatsSdcard) {
  mount("/sdcard");
  mount("/storage/emulated/0");
  EXPECT_EQ(found(), at("/storage/emulated/0"));
}

// Each candidate alone is found, and each beats the next one on the list. (Position 4 lies
// inside position 1, which creating it brings about; two paths repeat; position 16 is position
// 10 with a final slash.)
TEST(ProbeWalk, EachCandidateBeatsTheNextOne) {
  const auto& list = storage::potentialDirectories;
  auto folder = [](std::string_view p) { return std::string(p.ends_with('/') ? p.substr(0, p.size() - 1) : p); };
  for (std::size_t i = 0; i < list.size(); ++i) {
    test_support::TempFolder device;
    platform::Settings settings;
    settings.device_root = device.path();
    auto at = [&](std::string_view p) { return platform::device_path(settings, std::string(p)); };
    // The first position that names the same folder as i (or, for position 4, its parent).
    auto first_of = [&](std::size_t k) {
      if (list[k] == "/storage/sdcard0/external_sdcard") return std::size_t{0};
      for (std::size_t j = 0; j < k; ++j)
        if (folder(list[j]) == folder(list[k])) return j;
      return k;
    };
    fs::create_directories(at(list[i]));
    if (i + 1 < list.size() && first_of(i + 1) == i + 1) fs::create_directories(at(list[i + 1]));
    std::string_view expected = list[first_of(i)];
    EXPECT_EQ(storage::primeiro_ponto_de_montagem(settings), at(expected)) << "position " << i + 1;
  }
}

TEST(AppFolder, BelowAndroidDataWithThePackageName) {
  platform::Settings s;
  s.application_id = "br.exemplo.app";
  EXPECT_EQ(storage::pasta_do_aplicativo(s, "/r/storage/sdcard0"), "/r/storage/sdcard0/Android/data/br.exemplo.app/");
}

}  // namespace
