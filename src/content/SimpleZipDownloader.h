#pragma once
// The download control of the screen "download". Every book button carries one (its `id` set by
// the book list) and so does the main button ("Baixar Selecionado"). A tap ticks a book; the main
// button sends the ticked books to a coordinator's confirmation ("telaSenhaLogin2"), which
// brings the user back here with "ComecaDownload" set; the first control that sees it runs the
// download task: each archive fetched once with the progress box and unpacked as it arrives into
// a staging folder, swapped in whole, and only once installed recorded as downloaded with its version; the screen reloads
// at the end. Any failure removes what the failed book wrote, shows the status line and the
// system alert and restarts at the first scene 5 s later. In online mode a tap downloads the
// book at once and opens its lessons; in video mode one book is selected and handed to the video
// catalogue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/download_pipeline.h"
#include "content/instalacao.h"
#include "core/ControleLivros.h"
#include "platform/scene/component.h"

namespace platform {
class Image;
class Label;
class ZipStream;
namespace net {
class HttpRequest;
}
}  // namespace platform

class SimpleZipDownloader : public platform::Component {
  ESTANTE_COMPONENT(SimpleZipDownloader)
 public:
  // The progress box and its parts.
  struct InfoTemp {
    platform::Object* BoxDownload = nullptr;
    platform::Label* TxtLivro = nullptr;
    platform::Label* TxtPorcentagem = nullptr;
    platform::Image* BarraLoad = nullptr;
  };

  int id = 0;                  // the book of a book control
  std::string url;             // the address being fetched
  std::string docPath;         // the content root of the running download
  int baixandoAgora = 0;       // the book being fetched
  platform::Object* loading = nullptr;       // "Loading", the busy overlay
  platform::Object* textoLoading = nullptr;  // "textoLoading"
  platform::Label* myText = nullptr;         // its label: the status line
  platform::Object* Sel = nullptr;           // the tick mark of a book control (tag "Sel")
  bool Baixa = false;                        // the main button: runs the label refresh
  bool BtnDownload = false;                  // owns the label TextoBotao
  platform::Label* TextoBotao = nullptr;
  std::vector<InfoTemp> Lista;               // element 0: the progress box
  platform::Object* Anima = nullptr;         // the cover's busy animation

  // Shared by every control: the server's and the device's version lists, as text and split.
  static inline std::string versoesAtuais;
  static inline std::string vAtualS;
  static inline std::vector<std::string> versoes = {"1", "2"};
  static inline std::vector<std::string> vAtual = {"1", "2"};
  static inline std::string vMudada;

  static inline const std::string kFalhaDownload = "Falha no download, por favor tente novamente.";
  static inline const std::string kFaltaEspaco = "Falta de Espaço no Disco.";
  static inline const std::string kProblemaConexao = "Problema de conexão";
  static inline const std::string kAguarde = "Aguarde...";
  static inline const std::string kReconectando = "Reconectando…";

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void awake() override;
  void start() override;
  void update() override;

  void SelecionaParaDownload();
  void clickDownload();
  void ComecaDownload();
  platform::Task<> Download(std::string url, std::function<void()> aoTerminar, bool remove);
  platform::Task<> ShowProgress(std::shared_ptr<platform::net::HttpRequest> transferencia);
  platform::Task<> LeBaixa();
  platform::Task<> Reinicia(std::string msg);
  void OnDownloadDone() {}

  // The stall watchdog of the running transfer.
  const content::VigiaParada& vigia() const { return vigia_; }
  static void reset();

 private:
  InfoTemp& caixa();
  void acha_caixa();
  void mostra_extracao(const platform::ZipStream& extracao);
  // Fetches and unpacks one book; false when the walk must stop (the restart is on its way).
  platform::Task<bool> baixa_livro(int livro, bool remove);
  // The archive's transfer into the extraction, with its resumes; the last request.
  platform::Task<std::shared_ptr<platform::net::HttpRequest>> transfere(std::shared_ptr<platform::ZipStream> extracao);
  void falha(const std::string& status, const std::string& alerta);
  content::Registro registro(int livro, bool video) const;
  void instalado(int livro);
  void conta_marcados();
  void atualiza_botao_principal();

  content::VigiaParada vigia_;
  std::vector<ControleLivros::InfoLivro> pendentes_;  // ticked books not installed yet
  bool parou_ = false;  // the watchdog ended the running transfer
  bool falhou_ = false;  // the walk failed: the restart is on its way
};
