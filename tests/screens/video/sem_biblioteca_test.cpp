// A machine whose media library cannot be opened: the catalogue player says it cannot open the
// video instead of crashing, and the catalogue under it takes taps again. The library is chosen
// once per process, so this test has an executable of its own.

#include <fstream>

#include "core/ControleInfos.h"
#include "platform/media/mpv_library.h"
#include "screens/video/mundo_video.h"
#include "video/Player_Video.h"

namespace video_teste {
namespace {

const char* kCatalogo = R"({"data": [{"CaminhoRaiz": "livro9/", "Livro": "Livro Nove", "Modulo": [
    {"Titulo": "Módulo 1", "Conteudo": [{"Pasta": "", "Videos": [{"Video": "a.mp4"}, {"Video": "b.mp4"}]}]}]}]})";

class VideoSemBiblioteca : public MundoVideo {
 protected:
  void SetUp() override {
    platform::media::set_media_library("libestante-no-such-media-library.so");
    MundoVideo::SetUp();
  }
};

TEST_F(VideoSemBiblioteca, TheCataloguePlayerSaysItCannotOpenTheVideo) {
  catalogo("9", kCatalogo);
  const std::string arquivo = raiz() + "a.mp4";  // any bytes: nothing could decode them here
  std::ofstream(arquivo, std::ios::binary) << std::string(4096, 'x');
  grava_registros({{"9", "a.mp4", "Módulo 1", arquivo}, {"9", "b.mp4", "Módulo 1", arquivo}});
  abre_catalogo("9");
  ASSERT_TRUE(toca("Módulo 1"));
  ASSERT_TRUE(toca("a.mp4"));
  ASSERT_TRUE(w().run_until([&] { return !w().loaded("CenaVideo"); }, 10));
  w().frame();
  EXPECT_EQ(mensagem(), Player_Video::kFalhaVideo);
  EXPECT_FALSE(platform::media::media_library_loaded());
  ASSERT_TRUE(w().tap("BtnOk"));
  w().frame();
  EXPECT_TRUE(toca("b.mp4")) << "the catalogue takes taps again";
}

}  // namespace
}  // namespace video_teste
