/*
 * Groups the saved downloads by book and shows one cover button per book, or a message when there
 * are none. At start it loads the saved data first, since the counting reads that list. Each new
 * button then gets its book id, its count and a task that loads its cover.
 */
#include "video/MeusDownloadsVideo.h"

#include <algorithm>

#include "core/ControleInfos.h"
#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/widgets/label.h"
#include "video/CapaBtnVideo.h"
#include "video/capa_video.h"

// Books appear in the order of their first download: entries for books 7, 3 and 7 give 7 with a
// count of 2, then 3 with a count of 1. An empty list gives an empty result.
std::vector<InfoTempVideo> conta_videos_por_livro() {
  std::vector<InfoTempVideo> lista;
  for (const InfosDownload& x : ControleInfos::StrSaveDown.ListaDownload) {
    auto it = std::find_if(lista.begin(), lista.end(), [&](const InfoTempVideo& i) { return i.StrID == x.IDLivro; });
    if (it != lista.end())
      ++it->Contador;
    else
      lista.push_back({x.IDLivro, 1});
  }
  return lista;
}

void MeusDownloadsVideo::describe(platform::Fields& f) {
  f.text("CapaBtn", CapaBtn);
  f.required("BoxLivros", BoxLivros);
  f.object("CanvasSenha", CanvasSenha);
  f.object("CanvasAjuda", CanvasAjuda);
  f.object("GOMsg", GOMsg);
  f.objects("SoComVideos", SoComVideos);
}

void MeusDownloadsVideo::handlers(platform::Handlers& h) {
  h.add_int("CliqueMenu", [this](int id) { CliqueMenu(id); });
  h.add("CliqueAjuda", [this] { CliqueAjuda(); });
  h.add("SenhaAdm", [this] { SenhaAdm(); });
}

void MeusDownloadsVideo::start() {
  ControleInfos::LoadSave();
  ControleInfos::LoadSaveDownload();
  contarLivros();
}

void MeusDownloadsVideo::contarLivros() {
  const std::size_t total = ControleInfos::StrSaveDown.ListaDownload.size();
  platform::log::info("contarLivros ::: " + std::to_string(total));
  if (total == 0) {
    platform::log::info("NAO TEM livro");
    core::mostra(GOMsg);
    // The empty case swaps the two groups, and the normal case below swaps them back, so the
    // message and the list parts do not show together.
    for (platform::Object* o : SoComVideos) core::esconde(o);
    return;
  }
  platform::log::info("TEM livro");
  core::esconde(GOMsg);
  for (platform::Object* o : SoComVideos) core::mostra(o);
  listaTempDownload = conta_videos_por_livro();
  for (const InfoTempVideo& livro : listaTempDownload) {
    platform::Object* botao = core::Tela(*this).instancia(CapaBtn, BoxLivros);
    if (!botao) continue;
    // The name carries the book id for CapaBtnVideo::Clique, which reads the object's name and not
    // StrID; without it a tap would open the wrong book.
    botao->set_name(livro.StrID);
    if (auto* capa = botao->get<CapaBtnVideo>()) {
      capa->StrID = livro.StrID;
      if (capa->TxtNum) capa->TxtNum->set_text(std::to_string(livro.Contador));
    }
    start_task(Capa(livro.StrID, botao));
  }
}

// Not a coroutine itself: the log line runs at the call and the task returned is the one from
// capa_video. CapaLivro is dereferenced here, so it must not be null.
platform::Task<> MeusDownloadsVideo::Capa(std::string id, platform::Object* CapaLivro) {
  platform::log::info("CAPA >>>>>>>> ");
  return video::capa_video(core::Tela(*this), *CapaLivro, std::move(id));
}

void MeusDownloadsVideo::CliqueMenu(int id) {
  switch (id) {
    case 0: core::Tela(*this).carrega_cena("download"); break;
    case 1: core::Tela(*this).carrega_cena("telaLivrosVideo"); break;
    case 2:
      core::Tela(*this).grava(chaves::ativaVolta, "1");
      core::Tela(*this).carrega_cena("telaLogin");
      break;
    default: break;
  }
}

void MeusDownloadsVideo::CliqueAjuda() {
  if (CanvasAjuda) CanvasAjuda->set_active(!CanvasAjuda->active_self());
}

void MeusDownloadsVideo::SenhaAdm() { core::mostra(CanvasSenha); }
