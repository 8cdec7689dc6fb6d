// Every component type that screen designs may name: the widgets, then each subsystem's own.
// A subsystem joins by providing "<subsystem>/register.h" with register_<subsystem>(registry);
// the build defines ESTANTE_HAS_<SUBSYSTEM> for each subsystem library that exists.

#include "app/player.h"
#include "platform/media/video_surface.h"
#include "platform/scene/engine.h"
#include "platform/widgets/widgets.h"

#ifdef ESTANTE_HAS_UI
#include "ui/register.h"
#endif
#ifdef ESTANTE_HAS_CORE
#include "core/register.h"
#endif
#ifdef ESTANTE_HAS_SERVICE
#include "service/register.h"
#endif
#ifdef ESTANTE_HAS_STORAGE
#include "storage/register.h"
#endif
#ifdef ESTANTE_HAS_CONTENT
#include "content/register.h"
#endif
#ifdef ESTANTE_HAS_LIBRARY
#include "library/register.h"
#endif
#ifdef ESTANTE_HAS_REMOVAL
#include "removal/register.h"
#endif
#ifdef ESTANTE_HAS_VIDEO
#include "video/register.h"
#endif

namespace app {

void register_components(platform::Engine& engine) {
  auto& r = engine.registry();
  platform::register_widgets(r);
  r.add<platform::media::VideoSurface>();
#ifdef ESTANTE_HAS_UI
  register_ui(r);
#endif
#ifdef ESTANTE_HAS_CORE
  register_core(r);
#endif
#ifdef ESTANTE_HAS_SERVICE
  register_service(r);
#endif
#ifdef ESTANTE_HAS_STORAGE
  register_storage(r);
#endif
#ifdef ESTANTE_HAS_CONTENT
  register_content(r);
#endif
#ifdef ESTANTE_HAS_LIBRARY
  register_library(r);
#endif
#ifdef ESTANTE_HAS_REMOVAL
  register_removal(r);
#endif
#ifdef ESTANTE_HAS_VIDEO
  register_video(r);
#endif
}

}  // namespace app
