#pragma once
// The cover of a video book (the catalogue's cover and each cover button of my video downloads):
// from the server, kept in the cover cache; from the cache when the server cannot give it. When
// neither can, or the picture cannot be shown or kept, the widget is removed.

#include <string>

#include "core/kit.h"
#include "platform/scene/task.h"

namespace platform {
class Object;
}

namespace video {

platform::Task<> capa_video(core::Tela tela, platform::Object& alvo, std::string id);

}  // namespace video
