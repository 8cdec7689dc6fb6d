/*
 * Builds and drops the player each video test runs in, and drives the catalogue screen through its
 * scene objects. The school is made once per suite, while the player and the static state are
 * renewed for each test. A test usually writes a catalogue and download records, opens the screen,
 * then taps buttons by label and reads back labels, messages or saved records. The button helpers
 * all go through botoes(), so they see only live buttons.
 */
#include "screens/video/mundo_video.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/estado.h"
#include "platform/scene/engine.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "video/DownloadVideo.h"

namespace video_teste {

void MundoVideo::SetUpTestSuite() { escola_ = std::make_unique<school_fixture::SchoolFixture>(); }
void MundoVideo::TearDownTestSuite() { escola_.reset(); }

void MundoVideo::SetUp() {
  // The statics are reset before the player exists, so it starts from the state of a new launch.
  reset_static_state();
  escola_->clear_faults();
  w_ = std::make_unique<test_support::TestWorld>(escola_->world_config());
  escola_->point(*w_);
  w_->ajustes().video_stall_seconds = 1;
  // raiz() asks the player for its folder, so this can only come after the player is built.
  std::filesystem::create_directories(raiz());
  w_->prefs().set_string("CaminhoEscolhido", raiz());
}

void MundoVideo::TearDown() {
  // The player goes first, so whatever its destruction leaves in the static state is wiped as
  // well.
  w_.reset();
  reset_static_state();
}

std::string MundoVideo::raiz() const { return w_->root() + "/Orlan Audios/"; }
std::string MundoVideo::raiz_video() const { return w_->root() + "/Orlan Videos/"; }

void MundoVideo::catalogo(const std::string& id, const std::string& json) {
  // The folder outlives reinicia(), but the setting below belongs to the current player, so a new
  // player needs this call again.
  if (!empacotados_) empacotados_ = std::make_unique<test_support::TempFolder>();
  std::ofstream(empacotados_->file(id + ".json"), std::ios::binary) << json;
  w_->settings().asset_folder = empacotados_->path();
}

void MundoVideo::abre_catalogo(const std::string& id) {
  w_->prefs().set_string("IdDownload", id);
  ControleInfos::StrIDLIvro = id;
  w_->load("telaVideos");
  // A missing "Loading" object does not count as done. A failed assertion leaves only this helper;
  // the calling test carries on.
  ASSERT_TRUE(w_->run_until([&] {
    platform::Object* loading = w_->find("Loading");
    return loading && !loading->active_self();
  }, 10));
  w_->frame();  // the box places its new buttons
}

std::vector<platform::Object*> MundoVideo::botoes() {
  std::vector<platform::Object*> saida;
  platform::Object* caixa = w_->find("BoxBotoes");
  if (!caixa) return saida;
  // Buttons of the level just left can still be children while they await destruction.
  for (const auto& b : caixa->children())
    if (!b->destroying()) saida.push_back(b.get());
  return saida;
}

std::vector<std::string> MundoVideo::rotulos() {
  std::vector<std::string> saida;
  for (platform::Object* b : botoes()) {
    auto* l = b->get_in_children<platform::Label>();
    // A button without a label still gets an entry, so the positions match those of botoes().
    saida.push_back(l ? l->text() : "?");
  }
  return saida;
}

platform::Object* MundoVideo::botao(const std::string& rotulo) {
  for (platform::Object* b : botoes()) {
    auto* l = b->get_in_children<platform::Label>();
    // The match is exact, and the first button wins when labels repeat.
    if (l && l->text() == rotulo) return b;
  }
  return nullptr;
}

// False means no such button or a tap that was not taken. A tap can change the level, so pointers
// from an earlier botoes() should not be used afterwards.
bool MundoVideo::toca(const std::string& rotulo) {
  platform::Object* b = botao(rotulo);
  if (!b) return false;
  bool tocou = w_->tap(b);
  w_->frame();  // the box places the buttons of a new level
  return tocou;
}

bool MundoVideo::marcador_visivel(const std::string& rotulo) {
  platform::Object* b = botao(rotulo);
  platform::Object* m = b ? b->child(DownloadVideo::kMarcador) : nullptr;
  return m && m->active_self();
}

std::string MundoVideo::mensagem() {
  platform::Object* caixa = nullptr;
  // Each match replaces the one before, so the last active box visited is the one read.
  w_->engine().visit_loaded([&](platform::Object& o) {
    if (o.name() == "TxtMsg" && !o.destroying() && o.active_in_hierarchy()) caixa = &o;
  });
  auto* l = caixa ? caixa->get<platform::Label>() : nullptr;
  return l ? l->text() : "";
}

bool MundoVideo::espera_download() {
  auto* catalogo = w_->engine().find_component<DownloadVideo>();
  // An idle catalogue passes at once, so the download must have been started before this call.
  return catalogo && w_->run_until([&] { return !catalogo->baixando; }, 60);
}

void MundoVideo::grava_registros(const std::vector<InfosDownload>& lista) {
  ControleInfos::StrSaveDown.ListaDownload = lista;
  ControleInfos::SaveDataDown();
}

std::vector<InfosDownload> MundoVideo::registros_salvos() {
  std::vector<InfosDownload> saida;
  // Reads the stored preference instead of the static list, so it shows what was really saved.
  const auto texto = w_->prefs().string("SaveDownload");
  // With exceptions off, malformed text gives a discarded value, and the result is an empty list.
  auto j = nlohmann::json::parse(texto, nullptr, false);
  if (j.is_discarded() || !j.contains("ListaDownload")) return saida;
  for (const auto& x : j["ListaDownload"])
    saida.push_back({x.value("IDLivro", ""), x.value("StrVideo", ""), x.value("StrPasta", ""), x.value("StrCaminho", "")});
  return saida;
}

}  // namespace video_teste
