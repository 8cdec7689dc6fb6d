/*
 * Builds its title once, at start, from the book title and video name in ControleInfos, so both
 * must be set before this scene is loaded.
 */
#include "video/CenaVideoProvisoria.h"

#include "core/ControleInfos.h"
#include "platform/scene/engine.h"
#include "platform/widgets/label.h"

void CenaVideoProvisoria::describe(platform::Fields& f) { f.component("TxtNomeVideo", TxtNomeVideo); }

void CenaVideoProvisoria::handlers(platform::Handlers& h) { h.add("FecharVideo", [this] { FecharVideo(); }); }

void CenaVideoProvisoria::start() {
  if (TxtNomeVideo) TxtNomeVideo->set_text(ControleInfos::TituloLivroVideo + " - " + ControleInfos::StrVideo);
}

void CenaVideoProvisoria::FecharVideo() { platform::Engine::current()->scenes().unload("CenaVideo"); }
