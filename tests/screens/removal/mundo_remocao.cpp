/*
 * Drives a test player through the bookshelf's removal flow. The school is built once for the
 * suite, while each test gets a new world whose preferences already hold the content root and a
 * hashed administrator password. A test makes folders, opens the shelf on a download record, holds
 * or taps covers, confirms the password and reads the stored record back. The download record is
 * static state outside the world, so it is cleared both before and after a test.
 */
#include "screens/removal/mundo_remocao.h"

#include <filesystem>
#include <fstream>

#include "core/estado.h"
#include "platform/io/picture_codec.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/input.h"
#include "platform/widgets/widget.h"
#include "service/senha_adm.h"

namespace remocao_teste {

void MundoRemocao::SetUpTestSuite() { escola_ = std::make_unique<school_fixture::SchoolFixture>(); }

void MundoRemocao::TearDownTestSuite() { escola_.reset(); }

// Order matters here: the low hash cost is set before the password is hashed, and the world must
// exist before raiz() can ask it for its folder.
void MundoRemocao::SetUp() {
  reset_static_state();
  service::define_custo_hash(service::CustoHash::Minimo);
  test_support::TestWorld::Config config;
  config.assets_dir = assets_.pasta();
  w_ = std::make_unique<test_support::TestWorld>(escola_->world_config(config));
  escola_->point(*w_);
  std::filesystem::create_directories(raiz());
  w_->prefs().set_string("CaminhoEscolhido", raiz());
  w_->prefs().set_string("senha2", service::gera_hash_senha(kSenhaAdm));
}

void MundoRemocao::TearDown() {
  w_.reset();
  reset_static_state();
}

std::string MundoRemocao::raiz() const { return w_->root() + "/conteudo/Orlan Audios/"; }

void MundoRemocao::pasta(const std::string& relativa) {
  std::filesystem::create_directories(raiz() + relativa);
  std::ofstream(raiz() + relativa + "/Faixa 01.ogg") << "x";
}

bool MundoRemocao::existe(const std::string& relativa) const { return std::filesystem::exists(raiz() + relativa); }

ControleLivros::InfoLivro MundoRemocao::livro(const std::string& id, int midia) const {
  return {id, "", "", midia, raiz()};
}

// The record and the cover files are written before the scene loads. One 4 by 6 picture at 4 bytes
// a pixel, 96 bytes in all, serves as the cover of each book.
void MundoRemocao::abre_estante(const std::vector<ControleLivros::InfoLivro>& baixados) {
  ControleLivros::StrSave.ListaDownload = baixados;
  ControleLivros::SaveData();
  platform::Picture imagem{4, 6, std::vector<std::uint8_t>(4 * 6 * 4, 200)};
  std::vector<std::uint8_t> png = platform::encode_png(imagem);
  for (const auto& b : baixados)
    std::ofstream(w_->data_dir() + "/capa" + b.ID + ".jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  w_->load("telaLivros");
  w_->run_seconds(0.5);
}

// Names in child order, without objects already marked for destruction; empty when the scene has
// no "painel".
std::vector<std::string> MundoRemocao::capas() {
  std::vector<std::string> nomes;
  if (platform::Object* painel = w_->find("painel"))
    for (auto& c : painel->children())
      if (!c->destroying()) nomes.push_back(c->name());
  return nomes;
}

platform::Object* MundoRemocao::capa(const std::string& id) {
  platform::Object* painel = w_->find("painel");
  return painel ? painel->child(id) : nullptr;
}

void MundoRemocao::segura(platform::Object* o, int quadros) {
  ASSERT_TRUE(o);
  // The centre is taken once, so the finger lifts where it went down even if the hold changes the
  // screen.
  platform::Vec2 centro = o->screen_rect().center();
  w_->settle_taps();
  w_->input().pointer_down(centro);
  for (int i = 0; i < quadros; ++i) w_->frame();
  w_->input().pointer_up(centro);
  w_->frame();
}

bool MundoRemocao::toca(platform::Object* o) { return w_->tap(o); }

bool MundoRemocao::toca(const std::string& nome) { return toca(w_->find(nome)); }

bool MundoRemocao::ativo(const std::string& nome) {
  platform::Object* o = w_->find(nome);
  return o && o->active_in_hierarchy();
}

void MundoRemocao::confirma_senha() {
  ASSERT_TRUE(ativo("canvasSenhaAdm"));
  w_->find("campoSenha")->get<platform::InputField>()->set_text(kSenhaAdm);
  // Renaming the current list makes the wait below succeed only on a newly created "painel", not
  // on the one already there.
  w_->find("painel")->set_name("painelAntigo");
  ASSERT_TRUE(toca("VerificaSenha"));
  // The shelf reloads: a new cover list replaces the old one.
  ASSERT_TRUE(w_->run_until([&] { return w_->find("painel") != nullptr; }, 3));
  w_->run_seconds(0.5);
}

// Loading replaces the static record in memory, so changes that were never saved do not show up
// here.
std::vector<std::pair<std::string, int>> MundoRemocao::registros() const {
  ControleLivros::LoadSave();  // as stored
  std::vector<std::pair<std::string, int>> r;
  for (const auto& x : ControleLivros::StrSave.ListaDownload) r.emplace_back(x.ID, x.TipoMidia);
  return r;
}

}  // namespace remocao_teste
