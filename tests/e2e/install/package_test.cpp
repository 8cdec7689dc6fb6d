// The Debian packages as CPack builds them from this build: the player's package holds the
// binary, the assets, the menu entry, the icon and the man page, and depends on the libraries it
// links and on what it loads or reads at run time (recommending the keystore's libsecret); the stand-in server is a package of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "world/player_process.h"
#include "world/test_world.h"

namespace {

using test_support::Finished;

std::string deb(const std::string& folder, const std::string& name) {
  return folder + "/" + name + "_" + ESTANTE_VERSION + "_amd64.deb";
}

TEST(Package, ThePlayersDebHoldsItsFilesAndNamesItsDependencies) {
#ifdef ESTANTE_SANITIZE_BUILD
  GTEST_SKIP() << "packages are built from the release build";
#endif
  test_support::TempFolder temp;
  Finished cpack = test_support::run_program(
      "cpack", {"-G", "DEB", "-B", temp.path(), "--config", std::string(ESTANTE_BUILD_DIR) + "/CPackConfig.cmake"},
      temp.path());
  ASSERT_EQ(cpack.exit_code, 0) << cpack.output;
  const std::string player = deb(temp.path(), "estante");
  ASSERT_TRUE(std::filesystem::exists(player)) << cpack.output;
  ASSERT_TRUE(std::filesystem::exists(deb(temp.path(), "estante-school-server"))) << cpack.output;

  Finished contents = test_support::run_program("dpkg-deb", {"-c", player}, temp.path());
  ASSERT_EQ(contents.exit_code, 0) << contents.output;
  for (const char* file : {"./usr/bin/estante", "./usr/lib/estante/libestante-player.so", "./usr/share/estante/scenes/build.json",
                           "./usr/share/estante/templates/", "./usr/share/estante/images/",
                           "./usr/share/estante/packaged/", "./usr/share/applications/estante.desktop",
                           "./usr/share/icons/hicolor/256x256/apps/estante.png",
                           "./usr/share/man/man1/estante.1"})
    EXPECT_NE(contents.output.find(file), std::string::npos) << file;
  EXPECT_EQ(contents.output.find("school-server"), std::string::npos) << "the server is a development tool";

  Finished depends = test_support::run_program("dpkg-deb", {"-f", player, "Depends"}, temp.path());
  ASSERT_EQ(depends.exit_code, 0) << depends.output;
  for (const char* package : {"libmpv2", "libsdl2-2.0-0", "libcurl4", "libzip4", "libsqlite3-0", "libsodium23",
                              "fonts-dejavu-core", "ca-certificates"})
    EXPECT_TRUE(std::regex_search(depends.output, std::regex(std::string("(^|, )") + package + "( |,|$)")))
        << package << " in " << depends.output;
  // libmpv and libcurl are opened at run time and named by hand; libsecret, opened by the keystore, is
  // recommended: dpkg-shlibdeps sees none of them.
  Finished recommends = test_support::run_program("dpkg-deb", {"-f", player, "Recommends"}, temp.path());
  EXPECT_NE(recommends.output.find("libsecret-1-0"), std::string::npos) << recommends.output;

  Finished extract = test_support::run_program("dpkg-deb", {"-x", player, temp.file("root")}, temp.path());
  ASSERT_EQ(extract.exit_code, 0) << extract.output;
  Finished valid = test_support::run_program(
      "desktop-file-validate", {temp.file("root") + "/usr/share/applications/estante.desktop"}, temp.path());
  EXPECT_EQ(valid.exit_code, 0) << valid.output;
}

}  // namespace
