// The download of one video of the catalogue: streamed from the video download server into a
// temporary file next to its place in the video folder tree, renamed into place once complete,
// then recorded in the saved video downloads. The loading overlay shows the percentage; a
// transfer that receives nothing for the stall time (setting video_stall_seconds) fails.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/ControleInfos.h"
#include "core/kit.h"
#include "core/video_caminhos.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/widgets/label.h"

namespace {

const std::string kMsgFalha = "Erro ao realiazar o download, por favor tente novamente.";
const char* kSufixoParcial = ".parcial";

int segundos_parado() {
  return core::Tela::do_player().ajustes().video_stall_seconds;
}

void remove_overlay() {
  if (platform::Object* overlay = ControleInfos::CanvasInstanciado()) overlay->destroy();
}

// The percentage on the loading overlay, a few times a second: each change redraws the screen,
// and the frames belong to the transfer.
class Porcentagem {
 public:
  void mostra(float progresso) {
    const auto agora = std::chrono::steady_clock::now();
    const int valor = static_cast<int>(progresso * 100);
    if (valor == mostrado_ || (mostrado_ >= 0 && agora - quando_ < std::chrono::milliseconds(250))) return;
    platform::Object* overlay = ControleInfos::CanvasInstanciado();
    platform::Label* rotulo = overlay ? overlay->get_in_children<platform::Label>() : nullptr;
    if (!rotulo) return;
    char texto[48];
    std::snprintf(texto, sizeof texto, "Carregando... %d%%", valor);
    rotulo->set_text(texto);
    mostrado_ = valor;
    quando_ = agora;
  }

 private:
  int mostrado_ = -1;
  std::chrono::steady_clock::time_point quando_;
};

bool renomeia(const std::string& de, const std::string& para) {
  std::error_code erro;
  std::filesystem::rename(de, para, erro);
  return !erro;
}

// Waits for the transfer, showing its progress; cancels it when no byte arrives for the stall
// time (wall-clock time: a stalled network does not follow the frame clock). True when stalled.
platform::Task<bool> acompanha(platform::net::HttpRequest* pedido) {
  using relogio = std::chrono::steady_clock;
  const auto limite = std::chrono::seconds(segundos_parado());
  std::uint64_t recebidos = 0;
  auto ultimo = relogio::now();
  Porcentagem porcentagem;
  bool parou = false;
  while (!pedido->done()) {
    porcentagem.mostra(pedido->progress());
    co_await platform::next_frame();
    if (pedido->bytes_received() != recebidos) {
      recebidos = pedido->bytes_received();
      ultimo = relogio::now();
    } else if (!pedido->done() && relogio::now() - ultimo >= limite) {
      parou = true;
      pedido->cancel();
    }
  }
  co_return parou;
}

}  // namespace

std::string ControleInfos::URLVideo() {
  return "http://" + core::Tela::do_player().ajustes().video_server.authority() + "/restrita/orlan/pedagogico/conteudo_digital_orlan/mp4_zip/";
}

platform::Task<> ControleInfos::DownloadVideo(std::function<void(bool)> callback) {
  InstanciaLoading();
  // Everything the download needs is taken now: later taps cannot change it mid-transfer.
  const core::video::Selecao selecao = core::video::selecao_atual();
  const std::string url = core::video::endereco(URLVideo(), selecao);
  platform::log::info("CAMINHO ::: " + url);
  platform::log::info("StrPastaLegenda ::: " + selecao.PastaLegenda);
  const std::optional<std::string> raiz = core::video::raiz_video(core::Tela::do_player().le(chaves::CaminhoEscolhido));
  if (!raiz) {
    platform::log::error("Erro ao realiazar o download: sem pasta de conteúdo");
    remove_overlay();
    InstanciaMsg(MsgFalhaPasta);
    callback(false);
    co_return;
  }
  const std::string caminho = core::video::caminho_do_video(*raiz, selecao);
  platform::log::info("caminhoGravado ::: " + *raiz);
  platform::log::info("path ::: " + caminho);

  bool sucesso = false;
  std::string erro;
  platform::net::HttpClient* http = core::Tela::do_player().cliente_http();
  if (!core::video::selecao_segura(selecao)) {
    erro = "nome recusado no catálogo";
  } else if (!platform::files::create_directories(core::video::pasta_do_video(*raiz, selecao))) {
    platform::log::error("Erro ao realiazar o download: " + MsgFalhaPasta + " >> " + caminho);
    remove_overlay();
    InstanciaMsg(MsgFalhaPasta);
    callback(false);
    co_return;
  } else if (!http) {
    erro = "sem cliente HTTP";
  } else {
    const std::string parcial = caminho + kSufixoParcial;
    // On the network thread: a video of hundreds of MB goes at the network's pace, not the frames'.
    std::shared_ptr<platform::net::HttpRequest> pedido = http->download_to_file(url, parcial, {.resume = {}, .room_margin = -1, .on_network_thread = true});
    const bool parou = co_await acompanha(pedido.get());
    if (pedido->failed()) {
      erro = parou ? "sem dados por " + std::to_string(segundos_parado()) + " s" : pedido->error();
      platform::files::remove_file(parcial);
    } else if (!renomeia(parcial, caminho)) {
      erro = "não foi possível gravar o arquivo";
      platform::files::remove_file(parcial);
    } else {
      sucesso = true;
    }
  }

  remove_overlay();
  if (sucesso) {
    platform::log::info("SUCESS ::: " + caminho);
    SalvarVideoDown(InfosDownload{selecao.IDLivro, selecao.Video, selecao.PastaLegenda, caminho});
  } else {
    platform::log::error("Erro ao realiazar o download: " + erro + " >> " + caminho);
    InstanciaMsg(kMsgFalha);
  }
  callback(sucesso);
  co_await platform::next_frame();
}
