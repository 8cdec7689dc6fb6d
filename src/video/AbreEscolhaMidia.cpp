/*
 * Labels the screen with the current media type and starts the video list request at most once
 * while the shared flag stays set.
 */
#include "video/AbreEscolhaMidia.h"

#include "core/Estaticos.h"
#include "core/kit.h"
#include "platform/widgets/label.h"
#include "video/lista_videos.h"

void AbreEscolhaMidia::describe(platform::Fields& f) {
  f.text("TelaEscolha", TelaEscolha);
  f.component("TextoTroca", TextoTroca);
}

void AbreEscolhaMidia::handlers(platform::Handlers& h) { h.add("Troca", [this] { Troca(); }); }

void AbreEscolhaMidia::start() {
  if (TextoTroca) TextoTroca->set_text(Estaticos::TIPOdeMIDIA() != Estaticos::AUDIO ? "Vídeo" : "Áudio");
  if (!Estaticos::AbriuEscolha()) {
    // Set before the task starts, so a screen opened while the list is still loading does not ask
    // again.
    Estaticos::SetAbriuEscolha(true);
    start_task(video::PedeListaVideos(core::Tela(*this)));
  }
}

void AbreEscolhaMidia::Troca() { core::Tela(*this).instancia(TelaEscolha); }
