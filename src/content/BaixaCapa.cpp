#include "content/BaixaCapa.h"

#include "content/capas.h"
#include "core/Prefs.h"
#include "platform/host/log.h"
#include "platform/host/settings.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"

void BaixaCapa::describe(platform::Fields& f) {
  f.flag("PegaIdClicado", PegaIdClicado);
  f.object("Anima", Anima);
}

void BaixaCapa::start() {
  id = PegaIdClicado ? std::to_string(Prefs::GetInt("livroClicado")) : object().name();
  platform::log::info("CAPA ::: " + platform::Engine::current()->services().settings->data_folder);
  if (Prefs::GetInt("PriPri") == 1 && content::tem_capa_local(id))
    start_task(CapaL());
  else
    start_task(Capa());
}

platform::Task<> BaixaCapa::Capa() {
  auto pedido = platform::Engine::current()->services().http->get_picture(content::endereco_capa_servidor(id));
  co_await platform::until([p = pedido.get()] { return p->done(); });
  if (pedido->failed()) {
    if (content::tem_capa_local(id)) {
      start_task(CapaL());
    } else {
      object().destroy();
    }
    co_return;
  }
  content::mostra_capa(object(), pedido->picture());
  if (content::grava_capa(id, pedido->picture()) && Anima) Anima->set_active(false);
}

platform::Task<> BaixaCapa::CapaL() {
  auto pedido = platform::Engine::current()->services().http->get_picture(content::endereco_capa_local(id));
  co_await platform::until([p = pedido.get()] { return p->done(); });
  if (pedido->failed()) {
    object().destroy();
    co_return;
  }
  content::mostra_capa(object(), pedido->picture());
  if (Anima) Anima->set_active(false);
}
