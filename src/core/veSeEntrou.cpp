#include "core/veSeEntrou.h"

#include <cmath>

#include "core/ControleMensagem.h"
#include "core/Estaticos.h"
#include "core/Prefs.h"
#include "core/enderecos.h"
#include "core/estado.h"
#include "platform/host/log.h"
#include "platform/host/screen.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/widgets/label.h"

namespace {
platform::SceneManager& cenas() { return platform::Engine::current()->scenes(); }
}  // namespace

void veSeEntrou::describe(platform::Fields& f) {
  f.object("textoLoading", textoLoading);
  f.object("btnOk", btnOk);
  f.object("PainelMEM", PainelMEM);
}

void veSeEntrou::handlers(platform::Handlers& h) {
  h.add("fechaMEM", [this] { fechaMEM(); });
  h.add("ContinuarComMemoriaBaixa", [this] { ContinuarComMemoriaBaixa(); });
  h.add("ConfereRedirecionamento", [this] { ConfereRedirecionamento(); });
}

void veSeEntrou::awake() {
  if (!AjustaTela()) ControleMensagem::InstanciaMsg(ControleMensagem::MsgConfig);
}

// Records the old screen width, then asks for 1280 x 720 full screen in either landscape. Each
// step is tried even when an earlier one failed; false when any of them did.
bool veSeEntrou::AjustaTela() {
  platform::Engine* engine = platform::Engine::current();
  if (!engine) return false;
  const long largura = std::lround(engine->screen_size().x);
  if (largura == 1024) Prefs::SetString("screen", "1024");
  else if (largura == 800) Prefs::SetString("screen", "800");

  platform::Screen& tela = core::tela();
  tela.set_resolution(1280, 720, true);
  engine->set_screen_size({1280, 720});
  tela.set_orientation(platform::Orientation::AutoRotation);
  tela.set_rotation_allowed(platform::Orientation::LandscapeLeft, true);
  tela.set_rotation_allowed(platform::Orientation::LandscapeRight, true);
  tela.set_rotation_allowed(platform::Orientation::Portrait, false);
  tela.set_rotation_allowed(platform::Orientation::PortraitUpsideDown, false);
  return largura > 0 && tela.width() == 1280 && tela.height() == 720 &&
         tela.orientation() == platform::Orientation::AutoRotation;
}

platform::Task<> veSeEntrou::IniciarApp() {
  Prefs::SetString("comecoOuDownload", "2");
  if (auto* http = platform::Engine::current()->services().http) {
    // The answer does not change the route; only its end is awaited.
    auto pedido = http->get_text(core::url_versao());
    // The wait holds a plain pointer: the frame's handle keeps the request alive, and g++ 12
    // may destroy a temporary of a co_await expression twice, which a copied handle would not
    // survive.
    platform::net::HttpRequest* espera = pedido.get();
    co_await platform::until([espera] { return espera->done(); });
    if (pedido->failed()) platform::log::error("VERSAO ::: " + pedido->error());
  }
  const std::string entrou = Prefs::GetString("entrou1vez");
  if (entrou.empty() || entrou == "0") {
    Prefs::SetString("ativaVolta", "2");
    cenas().load("telaLogin");
  } else {
    ConfereRedirecionamento();
  }
}

void veSeEntrou::ConfereRedirecionamento() {
  cenas().load(Estaticos::TIPOdeMIDIA() != Estaticos::AUDIO ? "download" : "telaLivros");
}

void veSeEntrou::fechaMEM() {
  if (PainelMEM) PainelMEM->set_active(false);
  Prefs::SetInt("fechouDia", 1);
}

void veSeEntrou::ContinuarComMemoriaBaixa() {
  if (textoLoading)
    if (auto* label = textoLoading->get_in_children<platform::Label>())
      label->set_text("Aguarde...");
  if (btnOk) btnOk->set_active(false);
  start_task(IniciarApp());
}
