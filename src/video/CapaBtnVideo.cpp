/*
 * Records the tapped book in the saved key and the shared statics, all before loading the scene
 * that works from them.
 */
#include "video/CapaBtnVideo.h"

#include <charconv>

#include "core/ControleInfos.h"
#include "core/ControlePlayer.h"
#include "core/kit.h"
#include "platform/scene/object.h"
#include "platform/widgets/label.h"

void CapaBtnVideo::describe(platform::Fields& f) {
  f.component("TxtNum", TxtNum);
  f.text("StrID", StrID);
}

void CapaBtnVideo::handlers(platform::Handlers& h) { h.add("Clique", [this] { Clique(); }); }

void CapaBtnVideo::Clique() {
  const std::string id = object().name();
  core::Tela tela(*this);
  tela.grava(chaves::IdDownload, id);
  int numero = 0;
  // Text that does not begin with a number leaves numero at 0, and reading stops at the first
  // other character, so "12a" gives 12.
  std::from_chars(id.data(), id.data() + id.size(), numero);
  ControlePlayer::IDVideoDownload = numero;
  ControleInfos::StrIDLIvro = id;
  tela.carrega_cena("telaVideos");
}
