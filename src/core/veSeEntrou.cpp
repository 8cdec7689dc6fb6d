/*
 * Forces a 1280 x 720 landscape screen at wake-up, showing a message when that fails, and holds
 * the task that picks the first scene. IniciarApp waits for a version request to end, then goes by
 * the stored entrou1vez: to the login scene, or through ConfereRedirecionamento to the scene for
 * the media type. ContinuarComMemoriaBaixa starts that same task from the low-memory panel.
 */
#include "core/veSeEntrou.h"

#include <cmath>

#include "core/ControleMensagem.h"
#include "core/Estaticos.h"
#include "core/enderecos.h"
#include "core/estado.h"
#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/host/screen.h"
#include "platform/scene/object.h"

void veSeEntrou::describe(platform::Fields& f) {
  f.object("textoLoading", textoLoading);
  f.object("btnOk", btnOk);
  f.object("PainelMEM", PainelMEM);
}

void veSeEntrou::handlers(platform::Handlers& h) {
  h.add("fechaMEM", &veSeEntrou::fechaMEM);
  h.add("ContinuarComMemoriaBaixa", &veSeEntrou::ContinuarComMemoriaBaixa);
  h.add("ConfereRedirecionamento", &veSeEntrou::ConfereRedirecionamento);
}

void veSeEntrou::awake() {
  if (!AjustaTela()) ControleMensagem::InstanciaMsg(ControleMensagem::MsgConfig);
}

// Records the old screen width, then asks for 1280 x 720 full screen in either landscape. Each
// step is tried even when an earlier one failed; false when any of them did.
bool veSeEntrou::AjustaTela() {
  core::Tela kit(*this);
  platform::Engine* engine = kit.engine();
  if (!engine) return false;
  // Read before set_resolution, which would replace the old width. Only 1024 and 800 are recorded;
  // with another width the stored value stays as it was.
  const long largura = std::lround(kit.tamanho_da_tela().x);
  if (largura == 1024) kit.grava(chaves::screen, "1024");
  else if (largura == 800) kit.grava(chaves::screen, "800");

  platform::Screen& tela = core::tela();
  tela.set_resolution(1280, 720, true);
  engine->set_screen_size({1280, 720});
  tela.set_orientation(platform::Orientation::AutoRotation);
  tela.set_rotation_allowed(platform::Orientation::LandscapeLeft, true);
  tela.set_rotation_allowed(platform::Orientation::LandscapeRight, true);
  tela.set_rotation_allowed(platform::Orientation::Portrait, false);
  tela.set_rotation_allowed(platform::Orientation::PortraitUpsideDown, false);
  // The settings are read back instead of assumed, so a platform that ignores the request makes
  // this false and awake shows the message. A width that rounds to 0 also counts as a failure.
  return largura > 0 && tela.width() == 1280 && tela.height() == 720 &&
         tela.orientation() == platform::Orientation::AutoRotation;
}

platform::Task<> veSeEntrou::IniciarApp() {
  core::Tela kit(*this);
  kit.grava(chaves::comecoOuDownload, "2");
  // Without an engine or an HTTP service the request is skipped and routing still goes on. A
  // failed request is only logged, so a device that is offline still reaches a scene.
  if (kit.engine() && kit.engine()->services().http) {
    // The answer does not change the route; only its end is awaited.
    auto pedido = co_await platform::until_done(kit.http().get_text(core::url_versao(kit)));
    if (pedido->failed()) platform::log::error("VERSAO ::: " + pedido->error());
  }
  const std::string entrou = kit.le(chaves::entrou1vez);
  // An empty value is treated like "0": both lead to the login scene, and ativaVolta is written
  // before that scene loads.
  if (entrou.empty() || entrou == "0") {
    kit.grava(chaves::ativaVolta, "2");
    kit.carrega_cena("telaLogin");
  } else {
    ConfereRedirecionamento();
  }
}

void veSeEntrou::ConfereRedirecionamento() {
  // The test is for anything but AUDIO, so a further media type would also go to "download".
  core::Tela(*this).carrega_cena(Estaticos::TIPOdeMIDIA() != Estaticos::AUDIO ? "download" : "telaLivros");
}

void veSeEntrou::fechaMEM() {
  core::esconde(PainelMEM);
  core::Tela(*this).grava(chaves::fechouDia, 1);
}

void veSeEntrou::ContinuarComMemoriaBaixa() {
  core::define_rotulo(textoLoading, "Aguarde...");
  // Hidden before the task starts, so a second tap cannot start another run while the first waits
  // for the server.
  core::esconde(btnOk);
  start_task(IniciarApp());
}
