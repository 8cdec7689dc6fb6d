// The shared school fixture serves what its header promises, over the same TLS the player uses.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/net/http.h"
#include "school/school_fixture.h"

namespace {

// Fetches one item through each kind of request: to a file, as a picture, as text and as bytes.
// The video goes over plain HTTP, the others over TLS.
TEST(SchoolFixture, ServesItsContentOverTls) {
  school_fixture::SchoolFixture school;
  platform::net::HttpOptions options;
  // Gives the client the fixture's own authority, so that it can verify the server's certificate.
  options.ca_file = school.ca_file();
  platform::net::HttpClient http(options);
  test_support::TempFolder dir;

  auto archive = http.download_to_file(school.https("/zelvoorlannew/sounds/AudiosPlayer/modulo1.zip"), dir.file("m1.zip"));
  auto cover = http.get_picture(school.https("/zelvoorlannew/images/capa1.jpg"));
  auto paths = http.get_text(school.https("/zelvoorlannew/player/caminhos.txt"));
  auto video = http.get_bytes(school.http("/restrita/orlan/pedagogico/conteudo_digital_orlan/mp4_zip/ingles1/Módulo 1/Aula 1.mp4"));
  // All four transfers advance together in this loop. The round limit keeps a stuck one from
  // hanging the test.
  for (int i = 0; i < 20000 && !(archive->done() && cover->done() && paths->done() && video->done()); ++i) http.pump();

  EXPECT_FALSE(archive->failed()) << archive->error();
  EXPECT_GT(std::filesystem::file_size(dir.file("m1.zip")), 1000u);
  EXPECT_FALSE(paths->failed()) << paths->error();
  EXPECT_EQ(paths->text(), "/mnt/sdcard,/sdcard\n");
  EXPECT_FALSE(video->failed()) << video->error();
  EXPECT_FALSE(video->bytes().empty());
  // The picture request also decodes, so the cover is checked just where the fixture reports
  // playable media.
  if (school.media_playable()) {
    EXPECT_FALSE(cover->failed()) << cover->error();  // a real JPEG that decodes
  }
}

}  // namespace
