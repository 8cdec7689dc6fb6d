/*
 * Asks the server for a cover, turns to the cached copy if that fails, and destroys the widget
 * when a step gives nothing to show; without an HTTP client the widget is left as it was.
 */
#include "video/capa_video.h"

#include "content/capas.h"
#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/scene/object.h"

namespace video {

namespace {

const char* verdade(bool v) { return v ? "True" : "False"; }

}  // namespace

// alvo is a reference used after the waits, so it has to live until the task ends.
platform::Task<> capa_video(core::Tela tela, platform::Object& alvo, std::string id) {
  platform::net::HttpClient* http = tela.cliente_http();
  if (!http) co_return;
  auto servidor = co_await platform::until_done(http->get_picture(content::endereco_capa_servidor(tela, id)));
  // An error-status answer carries no picture: it is read from the cache like a failed transfer.
  if (servidor->failed()) {
    auto local = co_await platform::until_done(http->get_picture(content::endereco_capa_local(tela, id)));
    platform::log::info(std::string("WWWW :::: ") + verdade(local->failed()));
    if (local->failed() || !content::mostra_capa(alvo, local->picture())) alvo.destroy();
    co_return;
  }
  const bool mostrou = content::mostra_capa(alvo, servidor->picture());
  // A picture that could not be shown is not written to the cache.
  const bool gravou = mostrou && content::grava_capa(tela, id, servidor->picture());
  if (!gravou) {
    platform::log::info(std::string("web :::: ") + verdade(servidor->failed()));
    alvo.destroy();
  }
}

}  // namespace video
