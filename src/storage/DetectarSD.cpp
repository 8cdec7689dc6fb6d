#include "storage/DetectarSD.h"

#include "core/ControleInfos.h"
#include "core/ControleMensagem.h"
#include "core/Estaticos.h"
#include "core/Prefs.h"
#include "core/chaves.h"
#include "core/estado.h"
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

const platform::Settings& configuracao() { return *platform::Engine::current()->services().settings; }

// The private data folder, without a final "/".
std::string pasta_privada() {
  std::string pasta = configuracao().data_folder;
  while (pasta.size() > 1 && pasta.back() == '/') pasta.pop_back();
  return pasta;
}

}  // namespace

void DetectarSD::describe(platform::Fields& f) {
  f.object("txtLoading", txtLoading_);
  f.object("CanvasSel", CanvasSel_);
}

void DetectarSD::handlers(platform::Handlers& h) {
  h.add_int("SelecionaMetodo", [this](int id) { SelecionaMetodo(id); });
  h.add_object("EscolheuSD", [this](platform::Object* entrada) {
    auto* rotulo = entrada ? entrada->get_in_children<platform::Label>() : nullptr;
    EscolheuSD(rotulo ? rotulo->text() : std::string());
  });
}

void DetectarSD::start() {
  if (!Prefs::HasKey(chaves::CaminhoEscolhido) || Prefs::GetString(chaves::CaminhoEscolhido).empty()) {
    if (CanvasSel_) CanvasSel_->set_active(true);
  } else {
    start_task(iniciaApp());
  }
  if (Prefs::HasKey(chaves::Midia)) {
    Estaticos::SetTIPOdeMIDIA(Prefs::GetInt(chaves::Midia) != 0 ? Estaticos::VIDEO : Estaticos::AUDIO);
  } else {
    Prefs::SetInt(chaves::Midia, 0);
    Estaticos::SetTIPOdeMIDIA(Estaticos::AUDIO);
  }
  if (Prefs::HasKey(chaves::LivrosLista))
    Estaticos::SetLivrosVideo(service::divide(Prefs::GetString(chaves::LivrosLista), '\n'));
  Prefs::SetInt(chaves::PriPri, 0);
  core::tela().set_never_sleep(true);
  Estaticos::SetOnLine(false);
  Prefs::SetString(chaves::caminhos, kCaminhosPadrao);
}

void DetectarSD::SelecionaMetodo(int id) {
  Prefs::SetInt(chaves::LolyNao, 1);
  std::string raiz;
  if (id == 0) {
    raiz = pasta_privada() + "/Orlan Audios/";
  } else if (id == 2) {
    raiz = pasta_privada() + "/Online/";
  } else {
    storage::CartaoSD cartao = storage::procura_cartao_sd();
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
  Prefs::SetString(chaves::CaminhoEscolhido, raiz);
  Prefs::SetInt(chaves::EscolherSDJa, 1);
  Prefs::SetInt(chaves::ModoOnLine, id == 2 ? 1 : 0);
  if (CanvasSel_) CanvasSel_->set_active(false);
  pegaListaLivros();
  start_task(iniciaApp());
  Estaticos::SetOnLine(Prefs::GetInt(chaves::ModoOnLine) == 1);
  Prefs::SetInt(chaves::PediuPerm2, 1);
}

void DetectarSD::EscolheuSD(const std::string& qual) {
  std::string raiz;
  if (qual.find("Interna") != std::string::npos) raiz = pasta_privada();
  else if (qual.starts_with('/')) raiz = platform::device_path(configuracao(), qual);
  else raiz = qual;
  Prefs::SetString(chaves::CaminhoEscolhido, raiz);
  if (CanvasSel_) CanvasSel_->set_active(false);
  pegaListaLivros();
}

bool DetectarSD::criaRaiz(const std::string& raiz) {
  if (platform::files::is_directory(raiz)) return true;
  if (platform::files::create_directories(raiz)) return true;
  platform::log::error("SD ::: não foi possível criar a pasta de conteúdo " + raiz);
  return false;
}

void DetectarSD::pegaListaLivros() {
  Prefs::SetInt(chaves::EscolherSDJa, 1);
  Prefs::SetInt(chaves::PediuPerm2, 0);
  std::vector<std::string> versoes = service::divide(pegaLivros(), ',');
  if (!Estaticos::OnLine()) {
    std::string raiz = Prefs::GetString(chaves::CaminhoEscolhido);
    for (std::size_t n = 0; n < versoes.size(); ++n)
      if (platform::files::is_directory(raiz + "/modulo" + std::to_string(n))) platform::log::info("TEMLIVRO");
  }
  Prefs::SetString(chaves::foiEscolhido, "true");
  if (auto* v = platform::Engine::current()->find_component<veSeEntrou>()) v->start_task(v->IniciarApp());
}

std::string DetectarSD::pegaLivros() {
  storage::VersoesNormalizadas versoes = storage::normaliza_versoes(Prefs::GetString(chaves::versoesUsuario));
  if (versoes.gravar) Prefs::SetString(chaves::versoesUsuario, *versoes.gravar);
  if (versoes.erro) mostraStatus(kErroVersoes);
  return versoes.devolvida;
}

void DetectarSD::procuraArquivos() {
  LivrosZelvo::Carrega(Prefs::GetString(chaves::LivrosDisponiveis));
  if (Prefs::GetInt(chaves::EscolherSDJa) == 1) pegaListaLivros();
}

void DetectarSD::mostraStatus(const std::string& texto) {
  if (auto* rotulo = txtLoading_ ? txtLoading_->get_in_children<platform::Label>() : nullptr) rotulo->set_text(texto);
}
