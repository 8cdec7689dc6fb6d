#include "video/register.h"

#include "platform/scene/registry.h"
#include "video/AbreEscolhaMidia.h"
#include "video/CapaBtnVideo.h"
#include "video/DownloadVideo.h"
#include "video/EscolhaTipoMidia.h"
#include "video/MeusDownloadsVideo.h"
#include "video/midia_widgets.h"

#if __has_include("video/player_register.h")
#include "video/player_register.h"
#define ESTANTE_VIDEO_PLAYER 1
#endif

void register_video(platform::ComponentRegistry& registry) {
  registry.add<AbreEscolhaMidia>();
  registry.add<EscolhaTipoMidia>();
  registry.add<TrocaImgPorMidia>();
  registry.add<DestroyPorMidia>();
  registry.add<DownloadVideo>();
  registry.add<MeusDownloadsVideo>();
  registry.add<CapaBtnVideo>();
#ifdef ESTANTE_VIDEO_PLAYER
  register_video_player(registry);
#endif
}
