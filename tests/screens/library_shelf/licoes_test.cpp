// The lessons screen "telaLicao" over real folders: the "+" naming convention, the exams button
// and the administrator password before the exams, a tap on a lesson, a missing book folder, and
// video mode's walk through the book's tree with the screen reopening where it was.

#include <algorithm>
#include <map>

#include "core/ControleMensagem.h"
#include "core/Estaticos.h"
#include "library/clickLoadUsuario.h"
#include "library/telaLicao.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/input.h"
#include "platform/widgets/label.h"
#include "screens/library_shelf/mundo_estante.h"
#include "service/senha_adm.h"

namespace estante_teste {
namespace {

class Licoes : public MundoEstante {
 protected:
  void SetUp() override {
    MundoEstante::SetUp();
    w().prefs().set_integer("livroClicado", 7);
    w().prefs().set_string("nomeLivro", "Inglês 7");
  }
  void abre() {
    w().load("telaLicao");
    w().run_seconds(0.3);
  }
  struct Botao {
    std::string rotulo;
    bool habilitado;
    int id;
    std::string licao;
  };
  // The buttons of the listing, by the folder name each was made from.
  std::map<std::string, Botao> botoes() {
    std::map<std::string, Botao> r;
    for (auto& c : w().find("painel")->children()) {
      if (c->destroying()) continue;
      auto* clique = c->get<clickLoadUsuario>();
      r[c->name()] = {rotulo(c->name()), c->get<platform::Button>()->interactable(), clique->id, clique->licao};
    }
    return r;
  }
  std::vector<std::string> nomes() {
    std::vector<std::string> n;
    for (auto& [nome, b] : botoes()) n.push_back(nome);
    return n;
  }
  telaLicao& tela() { return *telaLicao::instancia; }
  // The texts of the shown labels at and below `o`, in tree order.
  static std::vector<std::string> textos_visiveis(platform::Object* o) {
    std::vector<std::string> textos;
    if (!o || !o->active_in_hierarchy()) return textos;
    if (auto* l = o->get<platform::Label>(); l && !l->text().empty()) textos.push_back(l->text());
    for (auto& filho : o->children())
      for (std::string& t : textos_visiveis(filho.get())) textos.push_back(std::move(t));
    return textos;
  }
};

TEST_F(Licoes, NomesComMaisDesabilitamOBotao) {
  for (const char* licao : {"Unidade 10", "Unidade 1", "Revisão+", "Unidade 2", "Bônus+Extra+"})
    pasta(std::string("modulo7/") + licao);
  abre();
  auto b = botoes();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b["Unidade 1"].rotulo, "Unidade 1");
  EXPECT_TRUE(b["Unidade 1"].habilitado);
  EXPECT_EQ(b["Revisão+"].rotulo, "Revisão");
  EXPECT_EQ(b["Revisão+"].licao, "Revisão");
  EXPECT_FALSE(b["Revisão+"].habilitado);
  EXPECT_EQ(b["Bônus+Extra+"].rotulo, "");
  EXPECT_FALSE(b["Bônus+Extra+"].habilitado);
  // The buttons follow the natural order of the names, and the ids count them from 1.
  std::vector<std::string> ordem;
  std::vector<int> ids;
  for (auto& c : w().find("painel")->children()) {
    ordem.push_back(c->name());
    ids.push_back(c->get<clickLoadUsuario>()->id);
  }
  EXPECT_EQ(ordem, (std::vector<std::string>{"Bônus+Extra+", "Revisão+", "Unidade 1", "Unidade 2", "Unidade 10"}));
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(w().find("painel")->children()[0]->local_scale().x, 0.7f);

  EXPECT_EQ(rotulo("nomeLivro"), "Inglês 7");
  EXPECT_EQ(w().prefs().string("caminhoAudio"), raiz() + "modulo7");  // "//" collapsed
  EXPECT_EQ(w().prefs().string("prova"), "licao");
  EXPECT_FALSE(ativo("Loading"));
  EXPECT_FALSE(ativo("voltaVideo"));
}

TEST_F(Licoes, UmNomeLongoQuebraALinhaEmLetraMenor) {
  pasta("modulo7/Lição 1");
  pasta("modulo7/Lição 5 - Conversação no aeroporto");
  abre();
  auto* curto = w().find("Lição 1")->get_in_children<platform::Label>();
  auto* longo = w().find("Lição 5 - Conversação no aeroporto")->get_in_children<platform::Label>();
  EXPECT_FALSE(curto->style().wrap);
  EXPECT_TRUE(longo->style().wrap);
  EXPECT_LT(longo->style().size, curto->style().size);
}

TEST_F(Licoes, ToqueNumaLicaoAbreAsFaixas) {
  pasta("modulo7/Unidade 1");
  abre();
  ASSERT_TRUE(toca(w().find("Unidade 1")));
  w().frame();
  EXPECT_EQ(w().prefs().string("licaoClicada"), "Unidade 1");
  EXPECT_EQ(w().scene(), "telaAudios");
}

struct CasoProvas {
  const char* nome;
  const char* pasta_provas;
  bool botao;
};

class BotaoDeProvas : public Licoes, public ::testing::WithParamInterface<CasoProvas> {};

TEST_P(BotaoDeProvas, AparecePrecisamenteComAPastaP) {
  pasta("modulo7/Unidade 1");
  pasta(GetParam().pasta_provas);
  abre();
  EXPECT_EQ(ativo("BotaoProvas"), GetParam().botao);
}

INSTANTIATE_TEST_SUITE_P(Tabela, BotaoDeProvas,
                         ::testing::Values(CasoProvas{"com_provas", "modulo7p/Prova 1", true},
                                           CasoProvas{"sem_provas", "modulo8p/Prova 1", false},
                                           CasoProvas{"provas_vazias", "modulo7p", true}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoSenha {
  const char* nome;
  const char* guardada;  // the administrator password set on the device, "" for none
  const char* digitada;
  const char* mensagem;  // "" when the exams open
};

class SenhaDasProvas : public Licoes, public ::testing::WithParamInterface<CasoSenha> {};

TEST_P(SenhaDasProvas, AntesDeTelaProva) {
  const CasoSenha& c = GetParam();
  if (*c.guardada) w().prefs().set_string("senha2", service::gera_hash_senha(c.guardada));
  pasta("modulo7/Unidade 1");
  pasta("modulo7p/Prova 1");
  abre();
  ASSERT_TRUE(w().tap("BotaoProvas"));
  w().frame();
  EXPECT_EQ(w().prefs().string("qVeio"), "3");
  ASSERT_EQ(w().scene(), "telaSenhaAdm");

  w().find("inputSenha1")->get_in_children<platform::InputField>()->set_text(c.digitada);
  ASSERT_TRUE(w().tap("btCreate"));
  if (*c.mensagem) {
    EXPECT_EQ(mensagens(), std::vector<std::string>{c.mensagem});
    w().run_seconds(1.5);
    EXPECT_EQ(w().scene(), "telaSenhaAdm");
  } else {
    EXPECT_TRUE(mensagens().empty());
    EXPECT_TRUE(w().run_until([&] { return w().scene() == "telaProva"; }, 1.5));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, SenhaDasProvas,
    ::testing::Values(CasoSenha{"certa", "adm123", "adm123", ""},
                      CasoSenha{"errada", "adm123", "adm124", "Senha inválida."},
                      CasoSenha{"vazia", "adm123", "", "Senha inválida."},
                      CasoSenha{"sem_senha", "", "adm123", ControleMensagem::MsgSemSenhaAdm.c_str()}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Licoes, PastaDoLivroAusenteAvisaEOVoltarFunciona) {
  abre();
  EXPECT_TRUE(nomes().empty());
  EXPECT_EQ(rotulo("textoLoading"), "");
  w().run_seconds(2);
  EXPECT_EQ(rotulo("textoLoading"), telaLicao::kErroInicio);
  EXPECT_TRUE(ativo("Loading"));
  EXPECT_EQ(textos_visiveis(w().find("Loading")), std::vector<std::string>{telaLicao::kErroInicio})
      << "the overlay must not read as loading beside the error";
  ASSERT_TRUE(w().tap("chamaBooks"));
  w().frame();
  EXPECT_EQ(w().scene(), "telaLivros");
}

// Online mode keeps no bookshelf: the menu's "Estante" stays, not pressable, and says why.
TEST_F(Licoes, NoModoOnLineOMenuNaoLevaAEstante) {
  pasta("modulo7/Lição 1");
  const struct {
    bool online;
    bool pressionavel;
    const char* texto;
  } casos[] = {{false, true, "Estante"}, {true, false, "Indisponível no modo OnLine"}};
  for (const auto& c : casos) {
    Estaticos::SetOnLine(c.online);
    abre();
    platform::Object* estante = w().find("menu")->find_descendant("voltar");
    ASSERT_TRUE(estante);
    EXPECT_EQ(estante->get<platform::Button>()->interactable(), c.pressionavel) << c.online;
    EXPECT_EQ(estante->get_in_children<platform::Label>()->text(), c.texto) << c.online;
  }
}

TEST_F(Licoes, ModoVideoPercorreAArvoreEReabreOndeEstava) {
  Estaticos::SetTIPOdeMIDIA(Estaticos::VIDEO);
  pasta("modulov7/Unidade 1/Extras");
  arquivo("modulov7/Unidade 1/Aula 1.mp4");
  arquivo("modulov7/Unidade 1/notas.txt");
  arquivo("modulov7/Abertura.mp4");
  pasta("modulo7/Áudio");  // the audio folder of the same book is not shown in video mode
  abre();
  EXPECT_EQ(nomes(), (std::vector<std::string>{"Abertura.mp4", "Unidade 1"}));
  EXPECT_EQ(w().find("painel")->children().back()->name(), "Abertura.mp4");  // files after folders
  EXPECT_FALSE(ativo("voltaVideo"));

  ASSERT_TRUE(toca(w().find("Unidade 1")));
  w().frame();
  EXPECT_EQ(nomes(), (std::vector<std::string>{"Aula 1.mp4", "Extras"}));
  EXPECT_TRUE(ativo("voltaVideo"));
  EXPECT_EQ(w().scene(), "telaLicao");

  ASSERT_TRUE(toca(w().find("Aula 1.mp4")));
  w().frame();
  EXPECT_EQ(w().scene(), "playerv");
  EXPECT_EQ(w().prefs().string("nomeAudio"), raiz() + "/modulov7/Unidade 1/Aula 1.mp4");

  // The movie plays above every screen; this file is no video, so on a slow machine the player may
  // have closed it on its failure before the tap lands. Either way it is gone before going back.
  w().tap("__MovieOverlay/Close");
  platform::Object* filme = w().find("__MovieOverlay");
  EXPECT_TRUE(!filme || !filme->active_in_hierarchy());
  abre();  // back from the player: the folder it showed
  EXPECT_EQ(nomes(), (std::vector<std::string>{"Aula 1.mp4", "Extras"}));
  EXPECT_TRUE(ativo("voltaVideo"));
  ASSERT_TRUE(w().tap("voltaVideo"));
  EXPECT_EQ(nomes(), (std::vector<std::string>{"Abertura.mp4", "Unidade 1"}));
  EXPECT_FALSE(ativo("voltaVideo"));

  ASSERT_TRUE(toca(w().find("Unidade 1")));
  w().load("telaLivros");  // the shelf forgets the folder: a book opens at its top
  w().frame();
  abre();
  EXPECT_EQ(nomes(), (std::vector<std::string>{"Abertura.mp4", "Unidade 1"}));
}

}  // namespace
}  // namespace estante_teste
