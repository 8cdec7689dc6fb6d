// The behaviours of the SD card diagnostics and the expansion-file scan, each on a small host
// design, with a pretend device below the world's device root.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "core/estado.h"
#include "log/log_lines.h"
#include "platform/host/log.h"
#include "platform/host/permissions.h"
#include "platform/store/preferences.h"
#include "sd_world.h"
#include "storage/SD_Card_Save.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;
using testing::AnyOf;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

using test_support::LogLines;

constexpr const char* kHostPesquisa = R"({ "objects": [ { "name": "Busca", "components": [ { "type": "pesquisaSd" } ] } ] })";

constexpr const char* kHostSdCard = R"({ "objects": [ { "name": "Canvas", "rect": { "anchor": "stretch" },
  "components": [ { "type": "Canvas" }, { "type": "SD_Card_Save", "Load": "Load", "BotaoDownload": "BotaoDownload" } ],
  "children": [
    { "name": "Load", "active": false, "components": [ { "type": "Label", "text": "..." } ] },
    { "name": "BotaoDownload", "rect": { "size": [300, 80] },
      "components": [ { "type": "Image" }, { "type": "Button", "onClick": "SD_Card_Save.ClickDownload" } ] } ] } ] })";

void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

class ObbScan : public SDWorld {};

TEST_F(ObbScan, RecordsModuleIdsThenOpensLogin) {
  w().prefs().set_string("caminho", "/storage/emulated/0/Android/data/app/files");
  fs::path obb = device("/storage/emulated/0/Android/obb/moduloZelvos");
  for (const char* name : {"modulo3.obb", "modulo12.obb", "modulo5.OBB", "modulo7.obb.tmp"}) touch(obb / name);
  load_host(kHostPesquisa);
  ASSERT_TRUE(w().run_until([&] { return w().scene() == "telaLogin"; }, 5));
  EXPECT_EQ(w().prefs().string("caminhoPastas"), "//storage/emulated/0/Android/obb/moduloZelvos");
  // Listing order is the file system's.
  EXPECT_THAT(w().prefs().string("obbs"), AnyOf("3,12,", "12,3,"));
}

struct Vazio {
  const char* nome;
  const char* caminho;
  const char* arquivo;  // below the obb folder, or ""
  const char* pasta;
};

class ObbScanEmpty : public SDWorld, public testing::WithParamInterface<Vazio> {};

TEST_P(ObbScanEmpty, RecordsNothingAndStillOpensLogin) {
  const Vazio& v = GetParam();
  w().prefs().set_string("caminho", v.caminho);
  w().prefs().set_string("obbs", "antigo");
  if (*v.arquivo) touch(fs::path(device(v.pasta)) / v.arquivo);
  load_host(kHostPesquisa);
  ASSERT_TRUE(w().run_until([&] { return w().scene() == "telaLogin"; }, 5));
  EXPECT_EQ(w().prefs().string("caminhoPastas"), v.pasta);
  EXPECT_EQ(w().prefs().string("obbs"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ObbScanEmpty,
    testing::Values(Vazio{"never_written_caminho", "", "", "/obb/moduloZelvos"},
                    Vazio{"no_obb_folder", "/mnt/sdcard/Android/data/app", "", "//mnt/sdcard/Android/obb/moduloZelvos"},
                    Vazio{"name_without_id", "/mnt/sdcard/Android/x", "pacote.obb", "//mnt/sdcard/Android/obb/moduloZelvos"}),
    [](const auto& i) { return std::string(i.param.nome); });

class SdCardSave : public SDWorld {
 protected:
  void SetUp() override {
    SDWorld::SetUp();
    SD_Card_Save::caminho.clear();
  }
  void TearDown() override {
    SD_Card_Save::caminho.clear();
    SDWorld::TearDown();
  }
};

TEST_F(SdCardSave, AsksForTheWritePermissionOnceNotGranted) {
  LogLines log;
  load_host(kHostSdCard);
  EXPECT_TRUE(core::permissoes().requested("android.permission.WRITE_EXTERNAL_STORAGE"));
  EXPECT_THAT(log.lines(), Contains("USUÁRIO AINDA NÃO PERMITIU GRAVAR NO SDCARD"));
  load_host(kHostSdCard);  // the desktop grants at once: the next start finds it granted
  EXPECT_THAT(log.lines(), Contains("USUÁRIO JÁ PERMITIU GRAVAR NO SDCARD"));
}

TEST_F(SdCardSave, ProbeRemembersAndCreatesTheAppFolder) {
  android();
  fs::create_directories(device("/mnt/sdcard"));
  fs::create_directories(device("/sdcard"));
  load_host(kHostSdCard);
  LogLines log;
  ASSERT_TRUE(w().tap("BotaoDownload"));
  std::string folder = device("/mnt/sdcard") + "/Android/data/" + w().settings().application_id + "/";
  EXPECT_EQ(SD_Card_Save::caminho, folder);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(w().find("Load")->active_self());
  EXPECT_FALSE(w().find("BotaoDownload")->active_self());
  EXPECT_THAT(log.lines(), Contains("potentialDirectories: " + device("/mnt/sdcard")));
  EXPECT_THAT(log.lines(), Contains("Caminho não existe: criar"));
  EXPECT_THAT(log.lines(), Not(Contains("Caminho ja existe: ")));

  EXPECT_EQ(SD_Card_Save::GetAndroidInternalFilesDir(), device("/mnt/sdcard"));
  EXPECT_THAT(log.lines(), Contains("Caminho ja existe: "));
  EXPECT_EQ(SD_Card_Save::caminho, folder);
}

TEST_F(SdCardSave, DesktopProbeFindsNothingAndChangesNothing) {
  fs::create_directories(device("/mnt/sdcard"));
  load_host(kHostSdCard);
  EXPECT_EQ(SD_Card_Save::GetAndroidInternalFilesDir(), "");
  EXPECT_EQ(SD_Card_Save::caminho, "");
  EXPECT_FALSE(fs::exists(device("/mnt/sdcard/Android")));
}

TEST_F(SdCardSave, ListsTheRememberedFolderOrLogsWhyNot) {
  android();
  fs::create_directories(device("/storage/sdcard0"));
  load_host(kHostSdCard);
  auto* sd = w().engine().find_component<SD_Card_Save>();
  {
    LogLines log;
    sd->verArquivos();  // nothing remembered yet
    EXPECT_THAT(log.lines(), Contains(HasSubstr("não foi possível listar")));
  }
  SD_Card_Save::GetAndroidInternalFilesDir();
  touch(fs::path(SD_Card_Save::caminho) / "faixa.ogg");
  LogLines log;
  sd->verArquivos();
  EXPECT_THAT(log.lines(), Contains("name  faixa.ogg"));
}

}  // namespace
}  // namespace storage_test
