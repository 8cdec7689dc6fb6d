// The video road as the real player walks it, in two runs of one installation: estante, headless
// with the fast clock, driven by tests/e2e/video_road.txt and then video_road_again.txt against
// the stand-in school on loopback (TLS for the school, plain HTTP for the videos). What each run
// left is read from the content root and, through the player's own --prefs dump, from the
// preference store.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "school/school_fixture.h"
#include "world/player_process.h"
#include "world/test_world.h"

namespace {

namespace fs = std::filesystem;
using test_support::Finished;

const std::string kRoad = std::string(ESTANTE_SOURCE_DIR) + "/tests/e2e/";

struct Registro {
  std::string livro, video, pasta, caminho;
  bool operator==(const Registro&) const = default;
};

std::vector<Registro> registros(const std::string& texto) {
  std::vector<Registro> saida;
  auto j = nlohmann::json::parse(texto, nullptr, false);
  if (j.is_discarded()) return saida;
  for (const auto& x : j.value("ListaDownload", nlohmann::json::array()))
    saida.push_back({x.value("IDLivro", ""), x.value("StrVideo", ""), x.value("StrPasta", ""), x.value("StrCaminho", "")});
  return saida;
}

class VideoRoad : public ::testing::Test {
 protected:
  Finished walk(const std::string& script) {
    const std::string server = "127.0.0.1:" + std::to_string(school.https_port());
    return test_support::run_player(
        {"--headless", "--fast-clock", "--data-dir", data(), "--audio-out", "null", "--set", "production_server=" + server,
         "--set", "ca_file=" + school.ca_file(), "--set", std::string("select_key=") + school_fixture::kSelectKey,
         "--set", "probe_address=" + school.https("/probe"), "--set",
         "video_server=127.0.0.1:" + std::to_string(school.http_port()), "--set", "device_root=" + temp.file("device"),
         "--screenshot-dir", shots(), "--script", kRoad + script},
        temp.path());
  }
  std::map<std::string, std::string> prefs() {
    Finished dump = test_support::run_player({"--data-dir", data(), "--prefs", "dump"}, temp.path());
    EXPECT_EQ(dump.exit_code, 0) << dump.output;
    return test_support::parse_prefs_dump(dump.output);
  }
  std::string data() const { return temp.file("data"); }
  std::string shots() const { return temp.file("shots"); }
  std::string video(const std::string& relativo) const { return data() + "/Orlan Videos/Inglês 1/" + relativo; }

  school_fixture::SchoolFixture school;
  test_support::TempFolder temp;
};

TEST_F(VideoRoad, OneVideoDownloadedPlayedAskedForOnceAndRemoved) {
  fs::create_directories(shots());
  Finished first = walk("video_road.txt");
  ASSERT_EQ(first.exit_code, 0) << first.output;
  EXPECT_EQ(first.output.find(school_fixture::kCoordenador.password), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(shots() + "/11-meus-videos.png"));
  EXPECT_TRUE(fs::is_regular_file(video("Módulo 1/Aula 1.mp4")));
  EXPECT_EQ(fs::file_size(video("Módulo 1/Aula 1.mp4")),
            fs::file_size(school.content() + "/mp4_zip/ingles1/Módulo 1/Aula 1.mp4"));
  auto depois = prefs();
  EXPECT_EQ(depois["Midia"], "1");
  EXPECT_EQ(registros(depois["SaveDownload"]),
            (std::vector<Registro>{{"1", "Aula 1.mp4", "Módulo 1", video("Módulo 1/Aula 1.mp4")}}));
  // The video list was asked for and kept: book 1 has its line, so the download screen offered it.
  EXPECT_EQ(depois["LivrosLista"].substr(0, 7), "http://");

  Finished second = walk("video_road_again.txt");
  ASSERT_EQ(second.exit_code, 0) << second.output;
  EXPECT_TRUE(fs::is_regular_file(shots() + "/16-meus-videos-depois.png"));
  for (const char* f : {"Módulo 1/Aula 1.mp4", "Módulo 1/Aula 2.mp4", "Módulo 1/Extra 1.mp4"})
    EXPECT_FALSE(fs::exists(video(f))) << f;
  EXPECT_TRUE(registros(prefs()["SaveDownload"]).empty());
}

}  // namespace
