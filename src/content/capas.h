#pragma once
// Book covers: fetched from the content server, shown in the raw image of a book's widget and
// kept in a cover cache in the private data folder, so that they show without a connection.
// The cache holds one file per book, the picture encoded as PNG under a ".jpg" name:
// data folder + "/capa" + id + ".jpg", read back through "File://" + that path.
//
// The download control's two cover tasks (server and cache) are capa_download_servidor and
// capa_download_local; inicia_capa_download starts the right one, as the control's start-up
// does. They run on the control's own object: ending the object ends them.

#include <string>

#include "platform/io/picture.h"
#include "platform/scene/task.h"

namespace core {
class Tela;
}
namespace platform {
class Component;
class Object;
}  // namespace platform

namespace content {

std::string caminho_capa(const core::Tela& tela, const std::string& id);  // data folder + "/capa" + id + ".jpg"
std::string endereco_capa_local(const core::Tela& tela, const std::string& id);  // "File://" + caminho_capa
std::string endereco_capa_servidor(const core::Tela& tela, const std::string& id);
bool tem_capa_local(const core::Tela& tela, const std::string& id);

// Shows the picture in the object's raw image; false when it has none. The picture is fitted once
// to the size the object is drawn at, so that every frame copies it instead of scaling it.
bool mostra_capa(platform::Object& alvo, const platform::Picture& picture);
// The picture resampled (bilinear) to largura x altura.
platform::Picture ajusta_capa(const platform::Picture& origem, int largura, int altura);
// Writes the picture as PNG bytes into the cache file of `id`; false when it cannot, or when the
// id is not a decimal number (tem_capa_local is false for such an id too).
bool grava_capa(const core::Tela& tela, const std::string& id, const platform::Picture& picture);

// The download screen's cover of book `id` on the control's object `alvo`. The server task
// removes the book's control on a failed transfer (an error status is not one: nothing is shown
// and nothing cached); the cache task removes it when the cached file cannot be read. Both hide
// the busy animation `anima` once the picture shows.
platform::Task<> capa_download_servidor(core::Tela tela, platform::Object& alvo, int id, platform::Object* anima);
platform::Task<> capa_download_local(core::Tela tela, platform::Object& alvo, int id, platform::Object* anima);
// Starts the cache task on `dono` when the cache file exists, else the server task.
void inicia_capa_download(platform::Component& dono, int id, platform::Object* anima);

}  // namespace content
