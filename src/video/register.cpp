/*
 * Fills the caller's registry with the section's component types, then hands core a callback,
 * under the name "video", that clears DownloadVideo's static state.
 */
#include "video/register.h"

#include "core/estado.h"
#include "platform/scene/registry.h"
#include "video/AbreEscolhaMidia.h"
#include "video/CapaBtnVideo.h"
#include "video/DownloadVideo.h"
#include "video/EscolhaTipoMidia.h"
#include "video/MeusDownloadsVideo.h"
#include "video/PlayerVideo.h"
#include "video/Player_Video.h"
#include "video/midia_widgets.h"

void register_video(platform::ComponentRegistry& registry) {
  registry.add<AbreEscolhaMidia>();
  registry.add<EscolhaTipoMidia>();
  registry.add<TrocaImgPorMidia>();
  registry.add<DestroyPorMidia>();
  registry.add<DownloadVideo>();
  registry.add<MeusDownloadsVideo>();
  registry.add<CapaBtnVideo>();
  registry.add<Player_Video>();
  registry.add<PlayerVideo>();
  // The lambda captures nothing, so it stays valid after this function returns.
  core::registra_reinicio("video", [] { DownloadVideo::reset(); });
}
