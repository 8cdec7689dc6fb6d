// The bookshelf "telaLivros": covers of the current media type in the saved order, a tap that
// opens the book, the hand-over of a confirmed removal to the cover's removal behaviour, the
// password panel on the way there, the side menu and help text, and video mode's hand-over.

#include <filesystem>
#include <fstream>
#include <random>

#include "core/ControleLivros.h"
#include "core/Estaticos.h"
#include "core/chaves.h"
#include "library/posicoes.h"
#include "library/telaLivros.h"
#include "platform/io/picture_codec.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/input.h"
#include "platform/widgets/label.h"
#include "screens/library_shelf/mundo_estante.h"
#include "service/senha_adm.h"

namespace estante_teste {
namespace {

// Stands in for the removal subsystem's cover behaviour: the shelf reaches it by its type name
// and its design handler "apagar".
class RemocaoDeTeste : public platform::Component {
 public:
  const char* type() const override { return "holdCapa"; }
  void handlers(platform::Handlers& h) override { h.add("apagar", [this] { ++chamadas; }); }
  int chamadas = 0;
};

ControleLivros::InfoLivro livro(const std::string& id, int midia) { return {id, "", "", midia, ""}; }

class Estante : public MundoEstante {
 protected:
  void abre(const std::vector<ControleLivros::InfoLivro>& baixados) {
    ControleLivros::StrSave.ListaDownload = baixados;
    for (const auto& b : baixados) capa_em_cache(b.ID);
    w().load("telaLivros");
    w().run_seconds(0.5);
  }
  std::vector<std::string> capas() {
    std::vector<std::string> nomes;
    for (auto& c : w().find("painel")->children())
      if (!c->destroying()) nomes.push_back(c->name());
    return nomes;
  }
  telaLivros& tela() { return *w().engine().find_component<telaLivros>(); }
};

struct CasoEstante {
  const char* nome;
  std::vector<ControleLivros::InfoLivro> baixados;
  std::vector<std::string> capas;
  bool mensagem;
};

class CapasDoTipo : public Estante, public ::testing::WithParamInterface<CasoEstante> {};

TEST_P(CapasDoTipo, SoAsDoTipoAtualNaOrdemSalva) {
  const CasoEstante& c = GetParam();
  abre(c.baixados);
  EXPECT_EQ(capas(), c.capas);
  EXPECT_EQ(ativo("MensagemLivro"), c.mensagem);
  EXPECT_FALSE(ativo("Loading"));
  EXPECT_FALSE(ativo("pnExcluir"));
  EXPECT_EQ(Estaticos::pEx, w().find("pnExcluir"));
  EXPECT_EQ(w().prefs().integer("PriPri"), 1);
  EXPECT_EQ(w().prefs().string("PrimeiroAcesso"), "N");
  EXPECT_EQ(w().prefs().string("comecoOuDownload"), "1");
  EXPECT_EQ(w().scene(), "telaLivros");
  // Each cover shows its picture from the cache.
  for (const std::string& id : c.capas) {
    platform::Object* capa = w().find("painel")->child(id);
    EXPECT_TRUE(w().run_until([&] { return capa->get<platform::RawImage>()->texture() != nullptr; }, 2)) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, CapasDoTipo,
    ::testing::Values(
        CasoEstante{"misturados",
                    {livro("3", Estaticos::AUDIO), livro("1", Estaticos::VIDEO), livro("12", Estaticos::AUDIO)},
                    {"3", "12"}, false},
        CasoEstante{"so_video", {livro("1", Estaticos::VIDEO)}, {}, true},
        CasoEstante{"nenhum", {}, {}, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// On a machine too slow for the frame budget every pump is out of time: local reads through the
// HTTP client (a cached cover, a packaged catalogue file) still arrive, and the book stays.
TEST_F(Estante, CapaDoCacheEArquivoEmbaladoChegamComCadaQuadroSemTempo) {
  w().starve_http();
  std::minstd_rand aleatorio(3);
  platform::Picture ruido{120, 180, std::vector<std::uint8_t>(120 * 180 * 4)};
  for (auto& canal : ruido.rgba) canal = static_cast<std::uint8_t>(aleatorio() >> 8);
  const std::vector<std::uint8_t> png = platform::encode_png(ruido);
  std::ofstream(w().data_dir() + "/capa3.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  w().settings().asset_folder = w().root() + "/embalados";
  std::filesystem::create_directories(w().settings().asset_folder);
  std::string catalogo = "[";
  while (catalogo.size() < 100 * 1024) catalogo += "{\"id\": " + std::to_string(catalogo.size()) + "},";
  catalogo += "{}]";
  std::ofstream(w().settings().asset_folder + "/1.json", std::ios::binary) << catalogo;

  ControleLivros::StrSave.ListaDownload = {livro("3", Estaticos::AUDIO)};
  w().load("telaLivros");
  const auto capa = [&] { return w().find("painel")->child("3"); };
  EXPECT_TRUE(w().run_until([&] { return capa() && capa()->get<platform::RawImage>()->texture() != nullptr; }, 5));
  EXPECT_TRUE(capa() && !capa()->destroying());
  auto pacote = w().http().get_text("File://" + w().settings().asset_folder + "/1.json");
  ASSERT_TRUE(w().run_until([&] { return pacote->done(); }, 5));
  EXPECT_FALSE(pacote->failed()) << pacote->error();
  EXPECT_EQ(pacote->text(), catalogo);
}

TEST_F(Estante, ToqueNaCapaAbreOLivro) {
  w().prefs().set_string("LivrosDisponiveis", "5|Outro|a|b|c|d|e|f|1*12|Inglês 12|a|b|c|d|e|f|2*");
  abre({livro("5", Estaticos::AUDIO), livro("12", Estaticos::AUDIO)});
  ASSERT_TRUE(toca(w().find("painel")->child("12")));
  w().frame();
  EXPECT_EQ(w().prefs().integer("livroClicado"), 12);
  EXPECT_EQ(w().prefs().string("nomeLivro"), "Inglês 12");
  EXPECT_EQ(w().scene(), "telaLicao");
}

// The shelf opens again after every removal: the places kept in a removed book's tracks go.
TEST_F(Estante, AsPosicoesDeUmLivroRemovidoSaemDaLista) {
  arquivo("modulo7/Lição 1/a.ogg");
  const std::string fica = raiz() + "modulo7/Lição 1/a.ogg", removida = raiz() + "modulo8/Lição 1/a.ogg";
  w().prefs().set_string(chaves::posicoesAudios, "40.0\t" + removida + "\n50.0\t" + fica + "\n");
  abre({livro("7", Estaticos::AUDIO)});
  EXPECT_EQ(w().prefs().string(chaves::posicoesAudios), "50.0\t" + fica + "\n");
}

TEST_F(Estante, ApagarLivroSimChamaUmaRemocaoNoQuadroSeguinte) {
  abre({livro("3", Estaticos::AUDIO), livro("4", Estaticos::AUDIO)});
  // The stand-in sits on an object of its own: the real covers carry the real removal behaviour.
  platform::Object* capa = &w().find("painel")->add_child("9");
  auto& remocao = static_cast<RemocaoDeTeste&>(capa->attach(std::make_unique<RemocaoDeTeste>()));
  tela().livroExcluir = capa;
  w().find("pnExcluir")->set_active(true);

  w().prefs().set_string("ApagarLivro", "S");
  w().frame();
  EXPECT_EQ(remocao.chamadas, 1);
  EXPECT_EQ(w().prefs().string("ApagarLivro"), "N");
  EXPECT_FALSE(ativo("pnExcluir"));
  w().run_seconds(0.5);
  EXPECT_EQ(remocao.chamadas, 1);

  // With no cover chosen, a confirmation is taken back all the same and nothing breaks.
  tela().livroExcluir = nullptr;
  w().prefs().set_string("ApagarLivro", "S");
  w().frame();
  EXPECT_EQ(w().prefs().string("ApagarLivro"), "N");
  EXPECT_EQ(remocao.chamadas, 1);
}

TEST_F(Estante, PainelDeSenhaConfirmaARemocao) {
  w().prefs().set_string("senha2", service::gera_hash_senha("adm123"));
  abre({livro("3", Estaticos::AUDIO)});
  platform::Object* capa = &w().find("painel")->add_child("9");
  auto& remocao = static_cast<RemocaoDeTeste&>(capa->attach(std::make_unique<RemocaoDeTeste>()));
  tela().livroExcluir = capa;
  w().find("pnExcluir")->set_active(true);  // as a long press on the cover leaves it

  ASSERT_TRUE(toca(w().find("pnExcluir/CaixaExcluir/apagar")));
  ASSERT_TRUE(ativo("canvasSenhaAdm"));
  auto* campo = w().find("campoSenha")->get<platform::InputField>();
  for (const char* errada : {"", "outra"}) {
    campo->set_text(errada);
    ASSERT_TRUE(toca(w().find("VerificaSenha")));
    EXPECT_EQ(rotulo("aviso"), "Senha inválida.") << errada;
    EXPECT_TRUE(ativo("aviso"));
  }
  campo->set_text("adm123");
  ASSERT_TRUE(toca(w().find("VerificaSenha")));
  EXPECT_TRUE(ativo("telaBloqueio"));
  ASSERT_TRUE(w().run_until([&] { return remocao.chamadas > 0; }, 2));
  EXPECT_EQ(remocao.chamadas, 1);
  EXPECT_FALSE(ativo("canvasSenhaAdm"));
  EXPECT_FALSE(ativo("pnExcluir"));
  EXPECT_FALSE(ativo("telaBloqueio"));
}

TEST_F(Estante, MenuDeslizaEAjudaAparece) {
  abre({livro("3", Estaticos::AUDIO)});
  platform::Object* menu = w().find("menu");
  EXPECT_EQ(menu->anchored_position().x, -menu->size().x);
  ASSERT_TRUE(w().tap("chamaMenu"));
  EXPECT_TRUE(ativo("telaPretaG"));
  w().run_seconds(0.5);
  EXPECT_EQ(menu->anchored_position().x, 0);
  EXPECT_FALSE(tela().menuLateral.animacao);
  ASSERT_TRUE(w().tap("telaPretaG"));  // a tap beside the menu closes it
  w().run_seconds(0.5);
  EXPECT_EQ(menu->anchored_position().x, -menu->size().x);
  EXPECT_FALSE(ativo("telaPretaG"));

  auto* ajuda = w().find("textoAjuda")->get<platform::Label>();
  EXPECT_EQ(ajuda->fade_alpha(), 0);
  ASSERT_TRUE(w().tap("apareceAjuda"));
  w().run_seconds(0.4);
  EXPECT_EQ(ajuda->fade_alpha(), 1);
  ASSERT_TRUE(w().tap("apareceAjuda"));
  w().run_seconds(0.4);
  EXPECT_EQ(ajuda->fade_alpha(), 0);
}

TEST_F(Estante, MidiaVideoVaiParaODownload) {
  w().prefs().set_integer("Midia", 1);
  w().load("telaLivros");
  EXPECT_TRUE(w().run_until([&] { return w().scene() == "download"; }, 1));
}

}  // namespace
}  // namespace estante_teste
