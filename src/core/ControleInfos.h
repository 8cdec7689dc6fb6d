#pragma once
// The application's static service class: the application record ("Save"), the video download
// record ("SaveDownload"), the run-time values of the video selection, the message texts of its
// own and the message box and loading overlay entry points.

#include <functional>
#include <string>
#include <vector>

#include "core/ControleMensagem.h"
#include "platform/scene/task.h"

namespace platform {
class Object;
}

// One downloaded video file.
struct InfosDownload {
  std::string IDLivro;
  std::string StrVideo;
  std::string StrPasta;
  std::string StrCaminho;
  bool operator==(const InfosDownload&) const = default;
};

class ControleInfos {
 public:
  struct InfoLivro {
    std::string ID;
    std::string Livro;
    std::string StrVersao;
    bool Audio = false;
    bool Video = false;
    std::string Caminho;
    bool operator==(const InfoLivro&) const = default;
  };

  // The application record. A member missing from a stored text keeps these initial values;
  // LoadSave gives a new record the creation values (AparecerInstrucao true, StrMidia "Audio").
  struct Save {
    bool AparecerInstrucao = false;
    std::string SenhaApp;
    int MetodoGravacao = 0;
    std::string StrMidia;
    std::string Usuario;
    std::string TipoUsuario;
    std::string CaminhoPasta;
    std::vector<InfoLivro> ListaDownload;
  };

  struct SaveDownload {
    std::vector<InfosDownload> ListaDownload;
  };

  static Save StrSave;
  static SaveDownload StrSaveDown;

  // Application record. A stored text that is not JSON is kept aside under the key +
  // "_corrompido" (chaves::corrompido), and the record starts as if the key were absent.
  static void LoadSave();
  static void SaveData();
  static void SalvarCaminhoPasta(const std::string& strPasta);

  // Video download record.
  static void LoadSaveDownload();
  static void SaveDataDown();
  static void SalvarVideoDown(const std::string& caminho);
  // Appends one finished download with the values it was started with.
  static void SalvarVideoDown(InfosDownload registro);
  // Keeps the entries of other books in their order, deletes the files of the book's entries.
  static void DeletarLivroDownload(const std::string& id);

  // The video download server's base of single-video addresses (plain HTTP).
  static std::string URLVideo();
  // Downloads the video of the current selection into the video folder tree and records it.
  // Address, device path and record are taken once, when it starts. Calls `callback` exactly
  // once: true when the file was saved and recorded, false after a failure (message shown).
  // Runs as a task of the component that starts it (ControleInfos_video.cpp).
  static platform::Task<> DownloadVideo(std::function<void(bool)> callback);

  // The first existing mount point of the SD card candidates, "" when none (the storage
  // subsystem defines it, next to the rest of the storage probe).
  static std::string GetFolderAndroid();

  // Run-time values of the current run.
  static inline bool BloquearClique = false;
  static inline std::string StrIDLIvro;
  static inline std::string StrPastaLegenda;
  static inline std::string StrVideo;
  static inline std::string StrPastaVideo;
  static inline std::string CaminhoVideo;
  static inline std::string TituloLivroVideo;
  static inline bool DigitouSenha = false;

  // The newest message box or loading overlay made here; null once it is destroyed (by OK, by
  // its owner, or with its scene).
  static platform::Object* CanvasInstanciado();

  // A message box like ControleMensagem::InstanciaMsg that becomes CanvasInstanciado; closing it
  // also clears BloquearClique.
  static void InstanciaMsg(const std::string& msg);
  // A full-screen overlay that takes every touch; the caller destroys CanvasInstanciado when its
  // wait ends.
  static void InstanciaLoading();

  // Message texts. Those that are the same as the message box's refer to them.
  static inline const std::string& MsgSemNet = ControleMensagem::MsgSemNet;
  static std::string MsgUsuarioIncorreto();
  static inline const std::string MsgUsuarioAluno =
      "Usuários do tipo aluno não possuem acesso neste aplicativo.";
  static inline const std::string MsgSenhaAdmIncorreta = "As senhas não conferem.";
  static inline const std::string MsgSenhaAdmCampoVazio = "Campo de senha vazio.";
  static inline const std::string MsgMidia = "Você está em:";
  static inline const std::string& MsgFalhaDownload = ControleMensagem::MsgFalhaDownload;
  static inline const std::string& MsgFalhaDownloadCapa = ControleMensagem::MsgFalhaDownloadCapa;
  static inline const std::string& MsgFalhaGravacaoCapa = ControleMensagem::MsgFalhaGravacaoCapa;
  static inline const std::string& MsgFalhaDescompactar = ControleMensagem::MsgFalhaDescompactar;
  static inline const std::string MsgFalhaConfig =
      "Não foi possível acessar as configurações do aparelho.";
  static inline const std::string MsgErroVersao =
      "Não foi possível verificar o versionamento do conteúdo.";
  static inline const std::string MsgFalhaPasta =
      "Não foi possível criar as pastas, falta de permissão.";

  static void reset();

 private:
  static inline platform::Object* canvas_instanciado_ = nullptr;
  friend class CanvasInstanciadoGuard;
};

inline ControleInfos::Save ControleInfos::StrSave;
inline ControleInfos::SaveDownload ControleInfos::StrSaveDown;
