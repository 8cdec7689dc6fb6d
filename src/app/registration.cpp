// Every component type that screen designs may name: the widgets, then each subsystem's own.

#include "app/player.h"
#include "content/register.h"
#include "core/register.h"
#include "library/register.h"
#include "platform/media/video_surface.h"
#include "platform/scene/engine.h"
#include "platform/widgets/widgets.h"
#include "removal/register.h"
#include "service/register.h"
#include "storage/register.h"
#include "ui/register.h"
#include "video/register.h"

namespace app {

void register_components(platform::Engine& engine) {
  auto& r = engine.registry();
  platform::register_widgets(r);
  r.add<platform::media::VideoSurface>();  // the video surface of the screen designs
  register_ui(r);
  register_core(r);
  register_service(r);
  register_storage(r);
  register_content(r);
  register_library(r);
  register_removal(r);
  register_video(r);
}

}  // namespace app
