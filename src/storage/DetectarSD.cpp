/*
 * Settles where the content is kept and feeds the start-up routing. On start it shows the choice
 * panel or, when a root is already stored, launches a refresh pass; a completed choice stores the
 * root, closes the panel and runs pegaListaLivros. State travels through stored preferences and
 * Estaticos more than through members, so the order of writes matters: the root has to be stored
 * before pegaListaLivros or iniciaApp reads it.
 */
#include "storage/DetectarSD.h"

#include "core/ControleInfos.h"
#include "core/ControleMensagem.h"
#include "core/Estaticos.h"
#include "core/chaves.h"
#include "core/estado.h"
#include "core/kit.h"
#include "core/veSeEntrou.h"
#include "platform/host/device_path.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/host/screen.h"
#include "platform/host/settings.h"
#include "platform/scene/engine.h"
#include "platform/widgets/label.h"
#include "service/LivrosZelvo.h"
#include "service/respostas.h"
#include "storage/cartao_sd.h"
#include "storage/versoes_usuario.h"

namespace {

// The candidate storage roots written when the screen starts; nothing reads them.
constexpr const char* kCaminhosPadrao =
    "/mnt/sdcard,/mnt/external_sd,/mnt/extsd,/sdcard,/storage/sdcard0,/storage/sdcard1,"
    "/storage/extSdCard,/susbcard0,/susbcard1";

constexpr const char* kErroVersoes =
    "Error 16: Falha ao buscar os livros do aluno. \n Entre em contato com a fundação.";

// The private data folder, without a final "/".
std::string pasta_privada(const core::Tela& kit) {
  // The size test in the loop keeps a lone "/" whole, while "/data/app//" becomes "/data/app".
  std::string pasta = kit.plataforma().data_folder;
  while (pasta.size() > 1 && pasta.back() == '/') pasta.pop_back();
  return pasta;
}

}  // namespace

void DetectarSD::describe(platform::Fields& f) {
  f.object("txtLoading", txtLoading_);
  f.object("CanvasSel", CanvasSel_);
}

void DetectarSD::handlers(platform::Handlers& h) {
  h.add("SelecionaMetodo", &DetectarSD::SelecionaMetodo);
  h.add_object("EscolheuSD", [this](platform::Object* entrada) {
    auto* rotulo = entrada ? entrada->get_in_children<platform::Label>() : nullptr;
    EscolheuSD(rotulo ? rotulo->text() : std::string());
  });
}

void DetectarSD::start() {
  // A stored but empty root counts as no choice, so the panel opens instead of a pass running
  // without a folder.
  if (!core::Tela(*this).tem(chaves::CaminhoEscolhido) || core::Tela(*this).le(chaves::CaminhoEscolhido).empty()) {
    if (CanvasSel_) CanvasSel_->set_active(true);
  } else {
    start_task(iniciaApp());
  }
  if (core::Tela(*this).tem(chaves::Midia)) {
    // Any stored value but 0 means video. A missing one is written as 0, so the preference and
    // Estaticos both say audio afterwards.
    Estaticos::SetTIPOdeMIDIA(core::Tela(*this).le(chaves::Midia) != 0 ? Estaticos::VIDEO : Estaticos::AUDIO);
  } else {
    core::Tela(*this).grava(chaves::Midia, 0);
    Estaticos::SetTIPOdeMIDIA(Estaticos::AUDIO);
  }
  if (core::Tela(*this).tem(chaves::LivrosLista))
    Estaticos::SetLivrosVideo(core::divide(core::Tela(*this).le(chaves::LivrosLista), '\n'));
  core::Tela(*this).grava(chaves::PriPri, 0);
  core::tela().set_never_sleep(true);
  Estaticos::SetOnLine(false);
  core::Tela(*this).grava(chaves::caminhos, kCaminhosPadrao);
}

// Turns the choice into a root and makes sure the folder exists before storing it. With the data
// folder "/data/app/", id 0 gives "/data/app/Orlan Audios/" and id 2 gives "/data/app/Online/";
// with a card mounted at "/mnt/card", other ids give "/mnt/card/Orlan Audios/". Each failure shows
// a message and returns with the panel still open.
void DetectarSD::SelecionaMetodo(int id) {
  core::Tela(*this).grava(chaves::LolyNao, 1);
  std::string raiz;
  if (id == 0) {
    raiz = pasta_privada(core::Tela(*this)) + "/Orlan Audios/";
  } else if (id == 2) {
    raiz = pasta_privada(core::Tela(*this)) + "/Online/";
  } else {
    storage::CartaoSD cartao = storage::procura_cartao_sd(core::Tela(*this).plataforma());
    // Without a card there is no root to try: the card's folder would land at the root of the
    // device's file system. The user is told and may pick another method.
    if (cartao.resultado == storage::CartaoSD::Resultado::Ausente) {
      ControleMensagem::InstanciaMsg(ControleMensagem::MsgFalhaCaminhoAudios);
      return;
    }
    if (cartao.resultado == storage::CartaoSD::Resultado::FalhaCriacao) {
      ControleMensagem::InstanciaMsg(ControleInfos::MsgFalhaPasta);
      return;
    }
    raiz = cartao.ponto + "/Orlan Audios/";
  }
  // The root is recorded only once it exists, so that a failed choice leaves the choice open
  // for the next launch as well.
  if (!criaRaiz(raiz)) {
    ControleMensagem::InstanciaMsg(ControleInfos::MsgFalhaPasta);
    return;
  }
  core::Tela(*this).grava(chaves::CaminhoEscolhido, raiz);
  core::Tela(*this).grava(chaves::EscolherSDJa, 1);
  core::Tela(*this).grava(chaves::ModoOnLine, id == 2 ? 1 : 0);
  if (CanvasSel_) CanvasSel_->set_active(false);
  pegaListaLivros();
  start_task(iniciaApp());
  Estaticos::SetOnLine(core::Tela(*this).le(chaves::ModoOnLine) == 1);
  // pegaListaLivros, called directly above, stores 0 under this key, so the 1 has to be written
  // after it. A later run of that method puts the 0 back.
  core::Tela(*this).grava(chaves::PediuPerm2, 1);
}

// Stores the entry's folder without creating it and without starting a refresh pass. "Interna" is
// looked for first; of the other texts, only one that starts with "/" goes through device_path,
// and the rest is stored as it stands.
void DetectarSD::EscolheuSD(const std::string& qual) {
  std::string raiz;
  if (qual.find("Interna") != std::string::npos) raiz = pasta_privada(core::Tela(*this));
  else if (qual.starts_with('/')) raiz = platform::device_path(core::Tela(*this).plataforma(), qual);
  else raiz = qual;
  core::Tela(*this).grava(chaves::CaminhoEscolhido, raiz);
  if (CanvasSel_) CanvasSel_->set_active(false);
  pegaListaLivros();
}

// True means the folder is there, whether found or newly made, so repeating an earlier choice
// succeeds.
bool DetectarSD::criaRaiz(const std::string& raiz) {
  if (platform::files::is_directory(raiz)) return true;
  if (platform::files::create_directories(raiz)) return true;
  platform::log::error("SD ::: não foi possível criar a pasta de conteúdo " + raiz);
  return false;
}

// Can run twice in one refresh pass: procuraArquivos calls it when EscolherSDJa is 1, which the
// first run here sets, and iniciaApp then calls it directly.
void DetectarSD::pegaListaLivros() {
  core::Tela(*this).grava(chaves::EscolherSDJa, 1);
  core::Tela(*this).grava(chaves::PediuPerm2, 0);
  std::vector<std::string> versoes = core::divide(pegaLivros(), ',');
  if (!Estaticos::OnLine()) {
    std::string raiz = core::Tela(*this).le(chaves::CaminhoEscolhido);
    // Only logs. The folders are probed by position in the version list, not by the versions
    // themselves: three entries check modulo0, modulo1 and modulo2.
    for (std::size_t n = 0; n < versoes.size(); ++n)
      if (platform::files::is_directory(raiz + "/modulo" + std::to_string(n))) platform::log::info("TEMLIVRO");
  }
  core::Tela(*this).grava(chaves::foiEscolhido, "true");
  // The task is started on the veSeEntrou component, not on this one; when none is found, no
  // routing starts.
  if (auto* v = core::Tela(*this).componente<veSeEntrou>()) v->start_task(v->IniciarApp());
}

// Rewrites the stored version list only when normalising yields a text to write. An error shows
// its message but does not stop the caller, which goes on with the returned list.
std::string DetectarSD::pegaLivros() {
  storage::VersoesNormalizadas versoes = storage::normaliza_versoes(core::Tela(*this).le(chaves::versoesUsuario));
  if (versoes.gravar) core::Tela(*this).grava(chaves::versoesUsuario, *versoes.gravar);
  if (versoes.erro) mostraStatus(kErroVersoes);
  return versoes.devolvida;
}

// Loads the catalogue from the stored list, so iniciaApp stores a fresh answer before calling
// this. After a failed request, whatever list was stored earlier is loaded instead.
void DetectarSD::procuraArquivos() {
  LivrosZelvo::Carrega(core::Tela(*this).le(chaves::LivrosDisponiveis));
  if (core::Tela(*this).le(chaves::EscolherSDJa) == 1) pegaListaLivros();
}

// Does nothing when the object or its label is missing, so callers need no check of their own.
void DetectarSD::mostraStatus(const std::string& texto) {
  if (auto* rotulo = txtLoading_ ? txtLoading_->get_in_children<platform::Label>() : nullptr) rotulo->set_text(texto);
}
