// Where the expansion-file scan looks and which book ids it reads from module file names.

#include <gtest/gtest.h>

#include "storage/busca_obb.h"

namespace {

TEST(PastaObb, PrefixUpToTheAndroidSegment) {
  struct {
    std::string caminho, pasta;
  } casos[] = {
      {"/storage/emulated/0/Android/data/x/files", "//storage/emulated/0/Android/obb/moduloZelvos"},
      // No "Android" segment: every segment but the last.
      {"/mnt/sdcard/pasta/arquivo", "//mnt/sdcard/pasta/obb/moduloZelvos"},
      {"", "/obb/moduloZelvos"},
      {"Android", "/obb/moduloZelvos"},
      {"base/Android/", "/base/Android/obb/moduloZelvos"},
  };
  for (auto& c : casos) EXPECT_EQ(storage::pasta_obb(c.caminho), c.pasta) << c.caminho;
}

TEST(IdsDosModulos, KeepsExactObbExtensionInListingOrder) {
  EXPECT_EQ(storage::ids_dos_modulos({"modulo12.obb", "modulo5.OBB", "modulo7.obb.tmp", "leia.txt", "modulo3.obb"}),
            "12,3,");
  EXPECT_EQ(storage::ids_dos_modulos({}), "");
  // The name is cut at its first ".", so a further extension before ".obb" is dropped.
  EXPECT_EQ(storage::ids_dos_modulos({"modulo4.parte.obb"}), "4,");
}

TEST(IdsDosModulos, NameWithoutThreePiecesGivesNothing) {
  EXPECT_EQ(storage::ids_dos_modulos({"modulo3.obb", "x.obb"}), std::nullopt);
  EXPECT_EQ(storage::id_do_modulo("mod.obb"), std::nullopt);
  EXPECT_EQ(storage::id_do_modulo("modulo.obb"), "");
}

}  // namespace
