/*
 * Fetches a book's cover and shows it on its own object. start chooses between Capa, which asks
 * the server, and CapaL, which reads the cached copy. A failed Capa turns to CapaL if a copy
 * exists; CapaL never turns back, so the two cannot loop, and when no source is left the object is
 * destroyed.
 */
#include "content/BaixaCapa.h"

#include "content/capas.h"
#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/host/settings.h"
#include "platform/net/http.h"
#include "platform/scene/object.h"

void BaixaCapa::describe(platform::Fields& f) {
  f.flag("PegaIdClicado", PegaIdClicado);
  f.object("Anima", Anima);
}

void BaixaCapa::start() {
  core::Tela tela(*this);
  // Set before either task starts, as both build their address from it.
  id = PegaIdClicado ? std::to_string(tela.le(chaves::livroClicado)) : object().name();
  platform::log::info("CAPA ::: " + tela.plataforma().data_folder);
  if (tela.le(chaves::PriPri) == 1 && content::tem_capa_local(tela, id))
    start_task(CapaL());
  else
    start_task(Capa());
}

platform::Task<> BaixaCapa::Capa() {
  core::Tela tela(*this);
  auto pedido = co_await platform::until_done(tela.http().get_picture(content::endereco_capa_servidor(tela, id)));
  if (pedido->failed()) {
    if (content::tem_capa_local(tela, id)) {
      start_task(CapaL());
    } else {
      object().destroy();
    }
    co_return;
  }
  content::mostra_capa(object(), pedido->picture());
  if (content::grava_capa(tela, id, pedido->picture())) core::esconde(Anima);
}

platform::Task<> BaixaCapa::CapaL() {
  core::Tela tela(*this);
  auto pedido = co_await platform::until_done(tela.http().get_picture(content::endereco_capa_local(tela, id)));
  if (pedido->failed()) {
    object().destroy();
    co_return;
  }
  content::mostra_capa(object(), pedido->picture());
  core::esconde(Anima);
}
