/*
 * Keeps two records in static memory, StrSave for settings and StrSaveDown for downloaded videos,
 * and writes a whole record back after each change made here. It also tracks the one message box
 * or loading overlay shown last, through a guard component that clears the reference when that
 * object ends. Loading has to come before changing, since a save writes whatever the memory holds.
 */
#include "core/ControleInfos.h"

#include <algorithm>

#include "core/caixa_mensagem.h"
#include "core/kit.h"
#include "core/registros.h"
#include "core/textos.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"

namespace {
const chaves::Texto& kChaveSave = chaves::Save;
const std::string kTipoSave = "ControleInfos.Save";
const chaves::Texto& kChaveDown = chaves::SaveDownload;
const std::string kTipoDown = "ControleInfos.SaveDownload";
}  // namespace

// Forgets CanvasInstanciado when the object it names goes, whoever ends it (its OK button, the
// caller that ends the wait, or a scene load), so the reference never dangles.
class CanvasInstanciadoGuard : public platform::Component {
  ESTANTE_COMPONENT(CanvasInstanciadoGuard)
 public:
  explicit CanvasInstanciadoGuard(platform::Object* dono) : dono_(dono) {}
  ~CanvasInstanciadoGuard() override {
    // Compared with its own object because a newer canvas may have taken the reference; the end of
    // the older one must not clear it.
    if (ControleInfos::canvas_instanciado_ == dono_) ControleInfos::canvas_instanciado_ = nullptr;
  }
  static void seguir(platform::Object* canvas) {
    ControleInfos::canvas_instanciado_ = canvas;
    // One guard per object is enough, so following the same canvas twice adds nothing. A null
    // canvas just clears the reference.
    if (canvas && !canvas->get<CanvasInstanciadoGuard>())
      canvas->add<CanvasInstanciadoGuard>(canvas);
  }

 private:
  platform::Object* dono_;
};

void ControleInfos::LoadSave() {
  // The callback supplies the defaults and saves them at once, so the stored record then matches
  // memory. It sets fields one by one and leaves CaminhoPasta as it is.
  core::registros::carregar_em(kChaveSave, kTipoSave, StrSave, [] {
    StrSave.AparecerInstrucao = true;
    StrSave.SenhaApp = "";
    StrSave.MetodoGravacao = 0;
    StrSave.StrMidia = "Audio";
    StrSave.Usuario = "";
    StrSave.TipoUsuario = "";
    SaveData();
  });
}

void ControleInfos::SaveData() {
  core::registros::gravar(kChaveSave, core::registros::escrever(StrSave), "SAVE: " + kTipoSave);
}

void ControleInfos::SalvarCaminhoPasta(const std::string& strPasta) {
  StrSave.CaminhoPasta = strPasta;
  SaveData();
}

void ControleInfos::LoadSaveDownload() {
  core::registros::carregar_em(kChaveDown, kTipoDown, StrSaveDown, [] {
    StrSaveDown.ListaDownload = {};
    SaveDataDown();
  });
}

void ControleInfos::SaveDataDown() {
  core::registros::gravar(kChaveDown, core::registros::escrever(StrSaveDown),
                          "SAVEDOWN: " + kTipoDown);
}

void ControleInfos::SalvarVideoDown(const std::string& caminho) {
  // Book, video and subtitle folder come from the static fields, which must already describe this
  // download when the path arrives.
  SalvarVideoDown(InfosDownload{StrIDLIvro, StrVideo, StrPastaLegenda, caminho});
}

void ControleInfos::SalvarVideoDown(InfosDownload registro) {
  platform::log::info("SALVAR VIDEO DOWN ::: " + registro.StrPasta);
  // The log above has to read registro before this move empties it. Entries are not checked for
  // duplicates, so one book can hold several.
  StrSaveDown.ListaDownload.push_back(std::move(registro));
  SaveDataDown();
  platform::log::info("SALVAR VIDEO DOWN");
}

// Drops every entry of the book and deletes its files, keeping the other entries in order. A file
// already gone is passed over, and a failed deletion is logged while its entry still leaves the
// list.
void ControleInfos::DeletarLivroDownload(const std::string& id) {
  std::vector<InfosDownload> ficam;
  for (const InfosDownload& x : StrSaveDown.ListaDownload) {
    if (x.IDLivro != id) {
      ficam.push_back(x);
    } else if (platform::files::exists(x.StrCaminho) && !platform::files::remove_file(x.StrCaminho)) {
      platform::log::warn("DELETAR VIDEO ::: " + x.StrCaminho);
    }
  }
  StrSaveDown.ListaDownload = std::move(ficam);
  SaveDataDown();
}

platform::Object* ControleInfos::CanvasInstanciado() {
  // An object being destroyed still exists until its guard runs, so it is reported as none
  // already.
  if (canvas_instanciado_ && canvas_instanciado_->destroying()) return nullptr;
  return canvas_instanciado_;
}

void ControleInfos::InstanciaMsg(const std::string& msg) {
  // This only hands over the callback that lifts BloquearClique; setting the block is left to the
  // caller.
  platform::Object* caixa = core::criar_caixa_mensagem(msg, [] { BloquearClique = false; });
  CanvasInstanciadoGuard::seguir(caixa);
}

void ControleInfos::InstanciaLoading() {
  platform::Object* overlay = core::Tela::do_player().instancia("CanvasLoading");
  CanvasInstanciadoGuard::seguir(overlay);
}

std::string ControleInfos::MsgUsuarioIncorreto() { return core::texto_usuario_incorreto(); }

// Returns the static state to its defaults in memory only: nothing is saved, so the stored records
// remain. The canvas is forgotten, not destroyed, and its guard later finds no match and does
// nothing.
void ControleInfos::reset() {
  StrSave = Save();
  StrSaveDown = SaveDownload();
  BloquearClique = false;
  StrIDLIvro.clear();
  StrPastaLegenda.clear();
  StrVideo.clear();
  StrPastaVideo.clear();
  CaminhoVideo.clear();
  TituloLivroVideo.clear();
  DigitouSenha = false;
  canvas_instanciado_ = nullptr;
}
