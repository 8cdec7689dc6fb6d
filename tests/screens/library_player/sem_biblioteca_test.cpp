// A machine whose media library cannot be opened: the player screen shows its failure message
// instead of crashing. Each test runs in a process of its own, so the library named here is the
// one the process tries.

#include "library/telaPlay.h"
#include "platform/media/mpv_library.h"
#include "screens/library_player/mundo_player.h"

namespace player_teste {
namespace {

class SemBibliotecaDeMidia : public MundoPlayer {
 protected:
  void SetUp() override {
    platform::media::set_media_library("libestante-no-such-media-library.so");
    MundoPlayer::SetUp();
  }
};

TEST_F(SemBibliotecaDeMidia, ATrackTapShowsThePlayersMessage) {
  faixa("modulo7/Lição 1/a.ogg");
  lista_para_o_player("a.ogg#", 0);
  w().load("player");
  ASSERT_TRUE(ate([&] { return !mensagens().empty(); }));
  EXPECT_EQ(mensagens(), std::vector<std::string>{telaPlay::kFalhaAudio});
  EXPECT_FALSE(platform::media::media_library_loaded());
  EXPECT_NE(platform::media::media_library_error().find("libestante-no-such-media-library.so"), std::string::npos);
}

}  // namespace
}  // namespace player_teste
