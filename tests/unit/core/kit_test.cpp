// The screen kit: typed keys reach the store under their own text and kind, a component built
// alone gets empty reads and dropped writes, and the helpers take objects a design left out.

#include "core/kit.h"
#include "core_fixture.h"
#include "platform/scene/component.h"

namespace {

// A component with no behaviour of its own, built directly on the stack to see what a Tela does
// with it.
class Sozinho : public platform::Component {
  ESTANTE_COMPONENT(Sozinho)
};

using Kit = CoreFixture;

// Writes go through the typed keys and are read back from the store by plain text, then the other
// way round. Numbered keys append their number, so Dow_(7) is stored as "Dow_7".
TEST_F(Kit, TypedKeysReachTheStoreUnderTheirTextAndKind) {
  core::Tela tela(platform::Engine::current());
  tela.grava(chaves::usuario, "ana");
  tela.grava(chaves::Pri, 1);
  tela.grava(chaves::Volume, 0.25f);
  tela.grava(chaves::Dow_(7), 1);
  EXPECT_EQ(prefs().string("usuario"), "ana");
  EXPECT_EQ(prefs().integer("Pri"), 1);
  EXPECT_EQ(prefs().real("Volume"), 0.25f);
  EXPECT_EQ(prefs().integer("Dow_7"), 1);
  prefs().set_string("CaminhoEscolhido", "/r/");
  EXPECT_EQ(tela.le(chaves::CaminhoEscolhido), "/r/");
  EXPECT_TRUE(tela.tem(chaves::CaminhoEscolhido));
  EXPECT_FALSE(tela.tem(chaves::nomeLivro));
  EXPECT_EQ(tela.le(chaves::nomeLivro), "") << "a missing text key reads empty";
  EXPECT_EQ(tela.le(chaves::livroClicado), 0);
  // A number and its plain text give one key, but "012" is not normalized to "12", so the two
  // would be stored separately.
  EXPECT_EQ(chaves::VERSAOA(12).nome, chaves::VERSAOA("12").nome);
  EXPECT_NE(chaves::VERSAOA(12).nome, chaves::VERSAOA("012").nome) << "the field is used as sent";
}

// A Tela over a null engine must not fall back on the current one, although the fixture has one
// running. Reads give empty values and writes vanish, but http() throws.
TEST_F(Kit, AComponentBuiltAloneReadsEmptyAndDropsItsWrites) {
  Sozinho sozinho;
  core::Tela sem_engine(static_cast<platform::Engine*>(nullptr));
  sem_engine.grava(chaves::usuario, "ana");
  sem_engine.carrega_cena("telaLivros");
  EXPECT_EQ(sem_engine.le(chaves::usuario), "");
  EXPECT_EQ(sem_engine.acha("Canvas"), nullptr);
  EXPECT_FALSE(prefs().has("usuario"));
  EXPECT_THROW(sem_engine.http(), std::logic_error);

  core::Tela do_componente(sozinho);
  EXPECT_EQ(do_componente.engine(), platform::Engine::current()) << "the engine of its scene";
}

// One Tela is used throughout, so its settings are looked up at each call and not fixed when it is
// built.
TEST_F(Kit, EachSettingsRecordComesFromWhereThePlayerPutIt) {
  core::Tela tela(platform::Engine::current());
  EXPECT_EQ(tela.ajustes().production_server.authority(), "127.0.0.1:8443") << "the demo's without a player";
  EXPECT_EQ(tela.plataforma().device_root, "/");

  core::Ajustes escola;
  escola.production_server = {"escola.exemplo", 175};
  platform::Settings plataforma;
  plataforma.device_root = "/tmp/aparelho";
  platform::Services& servicos = platform::Engine::current()->services();
  servicos.attached.put(&escola);
  servicos.settings = &plataforma;
  // Addresses are compared, not contents: the caller gets the attached record itself, which must
  // therefore outlive its use.
  EXPECT_EQ(&tela.ajustes(), &escola);
  EXPECT_EQ(&tela.plataforma(), &plataforma);

  // Both records are locals, so they are detached before they go out of scope; after that the
  // default server is back.
  servicos.attached.put<core::Ajustes>(nullptr);
  servicos.settings = nullptr;
  EXPECT_EQ(tela.ajustes().production_server.authority(), "127.0.0.1:8443");
}

// Callers may pass the result of a failed lookup straight on: null is ignored by the setters, and
// the getters answer with null or an empty text.
TEST_F(Kit, HelpersTakeObjectsTheDesignLeftOut) {
  core::mostra(nullptr);
  core::esconde(nullptr);
  core::define_rotulo(nullptr, "x");
  core::define_texto_do_campo(nullptr, "x");
  EXPECT_EQ(core::rotulo(nullptr), nullptr);
  EXPECT_EQ(core::texto_do_campo(nullptr), "");
}

}  // namespace
