// Removing books from the bookshelf: one by a long press, the prompt and the administrator
// password; several in selection mode; a book's video downloads; and the controls online mode
// does without.

#include <filesystem>
#include <fstream>

#include "core/ControleInfos.h"
#include "core/Estaticos.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/input.h"
#include "platform/widgets/label.h"
#include "removal/ExcluirListaLivro.h"
#include "removal/TiraSeLoly.h"
#include "screens/removal/mundo_remocao.h"

namespace remocao_teste {
namespace {

using Registros = std::vector<std::pair<std::string, int>>;

// One media type with the folders that removing book 3 must delete and those it must leave.
// PrintTo makes a failing case print its name instead of raw bytes.
struct CasoMidia {
  const char* nome;
  int midia;
  std::vector<std::string> apagadas;
  std::vector<std::string> mantidas;
};
void PrintTo(const CasoMidia& c, std::ostream* os) { *os << c.nome; }

class UmLivro : public MundoRemocao, public ::testing::WithParamInterface<CasoMidia> {};

// Removes book 3 in one media type while the same book is also downloaded in the other. The
// folders, the stored record, the version list and the shelf must each lose just the part that
// belongs to the chosen type.
TEST_P(UmLivro, ToqueLongoAvisoESenhaApagamSoAsPastasDoTipo) {
  const CasoMidia& c = GetParam();
  // The types are 0 and 1, so this gives the other one: 1 - 0 = 1 and 1 - 1 = 0.
  const int outra = 1 - c.midia;
  Estaticos::SetTIPOdeMIDIA(c.midia);
  // "modulo30" begins with "modulo3", so it would be lost if folders were matched by prefix. The
  // folders of book 1 show that another book is left alone in both types.
  for (const char* p : {"modulo3", "modulo3p", "modulov3", "modulo1", "modulov1", "modulo30"}) pasta(p);
  w().prefs().set_string("versoesUsuario", "1,2,3,4");
  abre_estante({livro("3", c.midia), livro("3", outra), livro("1", c.midia)});
  // Three records give two covers: the shelf lists the current media type, so book 3 appears once
  // and its record in the other type stays hidden.
  ASSERT_EQ(capas(), (std::vector<std::string>{"3", "1"}));

  // 50 hold calls open the prompt; the finger lifting afterwards does not open the book.
  platform::Vec2 centro = capa("3")->screen_rect().center();
  w().settle_taps();
  w().input().pointer_down(centro);
  // The boundary is tested from both sides: after 49 frames the prompt is still closed, and the
  // next one opens it. The finger is driven by hand because segura() would lift it before the
  // check in between.
  for (int i = 0; i < 49; ++i) w().frame();
  EXPECT_FALSE(ativo("pnExcluir"));
  w().frame();
  EXPECT_TRUE(ativo("pnExcluir"));
  EXPECT_EQ(w().prefs().string("CenaExcluirLivro"), "S");
  w().input().pointer_up(centro);
  w().run_seconds(0.3);
  EXPECT_EQ(w().scene(), "telaLivros");

  ASSERT_TRUE(toca("pnExcluir/CaixaExcluir/apagar"));
  confirma_senha();

  for (const std::string& p : c.apagadas) EXPECT_FALSE(existe(p)) << p;
  for (const std::string& p : c.mantidas) EXPECT_TRUE(existe(p)) << p;
  // With audio this leaves {"3", 1} and {"1", 0}: the record is matched on id and media type
  // together, not on id alone.
  EXPECT_EQ(registros(), (Registros{{"3", outra}, {"1", c.midia}}));
  // The id is the position in the list, counted from 0. Book 3 is the fourth entry, so "1,2,3,4"
  // becomes "1,2,3,0".
  EXPECT_EQ(w().prefs().string("versoesUsuario"), "1,2,3,0");
  EXPECT_EQ(w().prefs().string("CenaExcluirLivro"), "N");
  EXPECT_EQ(w().scene(), "telaLivros");
  EXPECT_EQ(capas(), (std::vector<std::string>{"1"}));
}

// Audio owns two folders for a book, with and without the final "p", while video owns one with "v"
// before the id. Each row therefore lists the other type's folders of book 3 among those that are
// kept.
INSTANTIATE_TEST_SUITE_P(
    Tabela, UmLivro,
    ::testing::Values(CasoMidia{"audio", Estaticos::AUDIO, {"modulo3", "modulo3p"},
                                {"modulov3", "modulo1", "modulov1", "modulo30"}},
                      CasoMidia{"video", Estaticos::VIDEO, {"modulov3"},
                                {"modulo3", "modulo3p", "modulo1", "modulov1", "modulo30"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// Follows a removal into the download screen: the zeroed version is what goes with the book being
// offered again. Book 2 stays in the record and serves as the comparison.
TEST_F(MundoRemocao, ATelaDeDownloadOfereceOLivroDeNovo) {
  w().prefs().set_string("LivrosDisponiveis", "1|Inglês 1|1|a|b|1|S|C|3*2|Inglês 2|2|a|b|1|S|C|2*");
  w().prefs().set_string("versoesUsuario", "0,3,2");
  pasta("modulo1");
  abre_estante({livro("1", Estaticos::AUDIO), livro("2", Estaticos::AUDIO)});
  segura(capa("1"), 50);
  ASSERT_TRUE(toca("pnExcluir/CaixaExcluir/apagar"));
  confirma_senha();
  // Entry 1 goes from 3 to 0, while entry 2 keeps its version.
  EXPECT_EQ(w().prefs().string("versoesUsuario"), "0,0,2");

  w().load("download");
  // The covers may not exist on the first frame, so the test waits for both before reading their
  // buttons. capa() works here as well because this screen also keeps them under "painel".
  ASSERT_TRUE(w().run_until([&] { return capa("1") && capa("2"); }, 3));
  EXPECT_TRUE(capa("1")->get<platform::Button>()->interactable());
  EXPECT_FALSE(capa("2")->get<platform::Button>()->interactable());  // still on the device
}

// Covers whose folders are gone already (a failed download of an earlier version, a stray id)
// leave the shelf with their record; an id beyond any catalogue leaves the version list alone.
struct CasoSemPasta {
  // The case name, the id of the book without a folder, and the version list expected after its
  // removal.
  const char* nome;
  const char* id;
  const char* versoes;
};
void PrintTo(const CasoSemPasta& c, std::ostream* os) { *os << c.nome; }

class SemPasta : public MundoRemocao, public ::testing::WithParamInterface<CasoSemPasta> {};

// A folder is made for book 1 only, so the removal of the other id finds nothing to delete. The
// record and the cover must still go, and book 1 must keep its track as well as its record.
TEST_P(SemPasta, ACapaSaiDaEstanteEOsOutrosLivrosFicam) {
  const CasoSemPasta& c = GetParam();
  pasta("modulo1");
  w().prefs().set_string("versoesUsuario", "0,3,2");
  abre_estante({livro("1", Estaticos::AUDIO), livro(c.id, Estaticos::AUDIO)});
  segura(capa(c.id), 50);
  ASSERT_TRUE(toca("pnExcluir/CaixaExcluir/apagar"));
  confirma_senha();
  EXPECT_EQ(registros(), (Registros{{"1", Estaticos::AUDIO}}));
  EXPECT_EQ(capas(), (std::vector<std::string>{"1"}));
  EXPECT_TRUE(existe("modulo1/Faixa 01.ogg"));
  EXPECT_EQ(w().prefs().string("versoesUsuario"), c.versoes);
}

// Both cases start from "0,3,2". Id 2 is the last position and becomes 0; 999999999 lies far past
// the three entries, so the list must come back unchanged rather than grow or fail.
INSTANTIATE_TEST_SUITE_P(Tabela, SemPasta,
                         ::testing::Values(CasoSemPasta{"livro2", "2", "0,3,0"},
                                           CasoSemPasta{"idEnorme", "999999999", "0,3,2"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Helpers for selection mode. They look objects up on each call instead of keeping pointers,
// because the shelf is rebuilt after a removal.
class Selecao : public MundoRemocao {
 protected:
  platform::Button& botao() { return *w().find("BtnExcluir")->get<platform::Button>(); }
  std::string texto_botao() { return botao().label_text(); }
  // Taps the selection box that lies on the cover, not the cover itself. A second call for the
  // same id takes the tick off again.
  void marca(const std::string& id) { ASSERT_TRUE(toca(capa(id)->child("Selecao"))) << id; }
  // The menu has to be opened first, as "Excluir" is the entry inside it. Time runs after each tap
  // so that the next step meets a settled screen.
  void entra_na_selecao() {
    ASSERT_TRUE(toca("chamaMenu"));
    w().run_seconds(0.6);
    ASSERT_TRUE(toca("Excluir"));
    w().run_seconds(0.6);
  }
};

// Several books go in one pass. Books 1 and 3 end up ticked out of four, book 2 is ticked and
// unticked on the way, and the version list must be written once for the whole pass, not once per
// book.
TEST_F(Selecao, ListaApagaOsMarcadosEGravaAsVersoesUmaVez) {
  for (const char* p : {"modulo0", "modulo1", "modulo1p", "modulo2"}) pasta(p);  // no modulo3
  w().prefs().set_string("versoesUsuario", "5,6,7,8");
  abre_estante({livro("0", 0), livro("1", 0), livro("2", 0), livro("3", 0)});
  entra_na_selecao();
  ASSERT_TRUE(ativo("BoxExcluir"));
  // With nothing ticked the button cannot be pressed, yet it already carries the wording for a
  // single book. The wording alone therefore does not tell zero from one.
  EXPECT_FALSE(botao().interactable());
  EXPECT_EQ(texto_botao(), ExcluirListaLivro::kUmSelecionado);

  marca("1");
  EXPECT_TRUE(botao().interactable());
  EXPECT_EQ(texto_botao(), ExcluirListaLivro::kUmSelecionado);
  marca("2");
  marca("3");
  EXPECT_EQ(texto_botao(), ExcluirListaLivro::kVariosSelecionados);
  marca("2");  // ticked again: off
  EXPECT_FALSE(capa("2")->find_path("Selecao/Check")->active_self());
  // Ticks on 1, 2 and 3 followed by a second tap on 2 leave two ids, so unticking must take the id
  // out of the list and not just hide the mark.
  EXPECT_EQ(ExcluirListaLivro::ListaId.size(), 2u);
  EXPECT_EQ(w().scene(), "telaLivros");  // ticking never opens a book

  int escritas = 0;
  // Counts the log line that reports the version list after a removal. The observer refers to the
  // local counter, so it is taken off again below once the shelf has reloaded.
  int observador = platform::log::add_observer([&](platform::log::Level, std::string_view linha) {
    if (linha.starts_with("VERSOES APOS EXCLUIR ::: ")) ++escritas;
  });
  ASSERT_TRUE(toca("BtnExcluir"));
  confirma_senha();
  platform::log::remove_observer(observador);

  // Positions 1 and 3 are zeroed and the unticked books keep 5 and 7. Together with the single log
  // line this shows that both changes were gathered into one write.
  EXPECT_EQ(w().prefs().string("versoesUsuario"), "5,0,7,0");
  EXPECT_EQ(escritas, 1);
  EXPECT_FALSE(existe("modulo1"));
  EXPECT_FALSE(existe("modulo1p"));
  EXPECT_TRUE(existe("modulo0"));
  EXPECT_TRUE(existe("modulo2"));
  // Book 3 had no folder: its record goes all the same.
  EXPECT_EQ(registros(), (Registros{{"0", 0}, {"2", 0}}));
  EXPECT_EQ(capas(), (std::vector<std::string>{"0", "2"}));
  // The mode flag is static and would survive the reload by itself, so the removal has to clear
  // it.
  EXPECT_FALSE(ExcluirListaLivro::Lista);
  EXPECT_FALSE(ativo("BoxExcluir"));
}

// A downloaded-videos screen as small as it gets: two book covers that can be ticked once the
// removal list is in selection mode, and the coordinator check that confirms the removal of their videos.
constexpr const char* kCenaVideos = R"({"objects": [
  {"name": "Controle", "norect": true, "components": [
    {"type": "ExcluirListaLivro", "BoxExcluir": "BoxExcluir", "BtnExcluir": "BtnExcluir"},
    {"type": "Login2", "Usuario": "Usuario", "Senha": "Senha", "Aviso": "Aviso", "BTOK": "BTOK",
     "Loading": "Loading", "BotaoVoltar": "BotaoVoltar", "Canvas": "Canvas", "CenaMeusVideo": true}]},
  {"name": "Capas", "rect": {"anchor": "stretch"}, "components": [{"type": "Layout", "kind": "horizontal"}],
   "children": [
    {"name": "1", "rect": {"size": [200, 280]}, "components": [{"type": "Image"},
      {"type": "SelecionaExcluir", "Check": "1/Selecao/Check", "Selecao": "1/Selecao"}],
     "children": [{"name": "Selecao", "rect": {"anchor": "stretch"},
       "components": [{"type": "Image"},
         {"type": "Button", "onClick": {"call": "SelecionaExcluir.Selecionar", "target": "1"}}],
       "children": [{"name": "Check", "active": false, "rect": {"anchor": "top-right", "size": [40, 40]}}]}]},
    {"name": "3", "rect": {"size": [200, 280]}, "components": [{"type": "Image"},
      {"type": "SelecionaExcluir", "Check": "3/Selecao/Check", "Selecao": "3/Selecao"}],
     "children": [{"name": "Selecao", "rect": {"anchor": "stretch"},
       "components": [{"type": "Image"},
         {"type": "Button", "onClick": {"call": "SelecionaExcluir.Selecionar", "target": "3"}}],
       "children": [{"name": "Check", "active": false, "rect": {"anchor": "top-right", "size": [40, 40]}}]}]}]},
  {"name": "BoxExcluir", "active": false, "rect": {"anchor": "center", "pos": [300, 0], "size": [200, 64]}, "children": [
    {"name": "BtnExcluir", "rect": {"anchor": "stretch"}, "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Excluir", "rect": {"anchor": "top-right", "size": [200, 64]},
   "components": [{"type": "Image"}, {"type": "Button", "onClick": "ExcluirListaLivro.Excluir"}]},
  {"name": "Canvas", "rect": {"anchor": "bottom-stretch", "pivot": [0.5, 1], "size": [0, 200]},
   "components": [{"type": "Canvas", "sort": 10}, {"type": "Image"}],
   "children": [
    {"name": "Usuario", "rect": {"anchor": "top-left", "size": [300, 64]}, "components": [{"type": "InputField"}]},
    {"name": "Senha", "rect": {"anchor": "top-left", "pos": [320, 0], "size": [300, 64]},
     "components": [{"type": "InputField", "password": true}]},
    {"name": "BTOK", "rect": {"anchor": "top-left", "pos": [640, 0], "size": [200, 64]},
     "components": [{"type": "Image"}, {"type": "Button", "onClick": "Login2.CliqueOk"}]},
    {"name": "BotaoVoltar", "rect": {"anchor": "top-left", "pos": [860, 0], "size": [200, 64]},
     "components": [{"type": "Image"}, {"type": "Button", "onClick": "Login2.Voltar"}]},
    {"name": "Loading", "active": false, "rect": {"anchor": "bottom-left", "size": [200, 64]}},
    {"name": "Aviso", "active": false, "rect": {"anchor": "bottom", "size": [600, 64]},
     "components": [{"type": "Label", "text": ""}]}]}
]})";

// Removes the videos of the ticked books after a coordinator's login instead of the administrator
// password. The files and the stored download record are checked separately, since one of the
// records has no file.
TEST_F(MundoRemocao, CoordenadorConfirmaERemoveOsVideosDosLivrosMarcados) {
  struct Video {
    const char* livro;
    const char* arquivo;
  };
  // Book 1 has two videos with another book's between them, so the removal must go on after its
  // first match and must not skip entries while it deletes. Books 2 and 4 are never ticked.
  const std::vector<Video> videos{{"1", "a.mp4"}, {"2", "b.mp4"}, {"1", "c.mp4"}, {"4", "d.mp4"}, {"3", "e.mp4"}};
  std::filesystem::create_directories(raiz() + "videos");
  for (const Video& v : videos) {
    std::string caminho = raiz() + "videos/" + v.arquivo;
    std::ofstream(caminho) << "mp4";
    ControleInfos::StrSaveDown.ListaDownload.push_back({v.livro, v.arquivo, "legendas", caminho});
  }
  std::filesystem::remove(raiz() + "videos/e.mp4");  // a record whose file is gone already
  // The record is stored before the scene is loaded, so the screen finds the five videos whether
  // it uses the memory or the store.
  ControleInfos::SaveDataDown();
  assets().cena("meusVideos", kCenaVideos);
  // An almost empty scene is enough as the destination: arriving there is the sign that the login
  // was accepted and the removal has been carried out.
  assets().cena("telaLivrosVideo", R"({"objects": [{"name": "Vazia", "rect": {"anchor": "stretch"}}]})");
  w().load("meusVideos");
  w().frame();
  ASSERT_TRUE(toca("Excluir"));
  ASSERT_TRUE(toca("1/Selecao"));
  ASSERT_TRUE(toca("3/Selecao"));
  // The list holds books, not videos: two ids stand for the three records of books 1 and 3.
  ASSERT_EQ(ExcluirListaLivro::ListaId.size(), 2u);

  w().find("Usuario")->get<platform::InputField>()->set_text(school_fixture::kCoordenador.user);
  w().find("Senha")->get<platform::InputField>()->set_text(school_fixture::kCoordenador.password);
  ASSERT_TRUE(toca("BTOK"));
  // The login does not finish within the tap, so the test runs frames until the next scene is
  // reached, and fails if it is not.
  ASSERT_TRUE(w().run_until([&] { return w().scene() == "telaLivrosVideo"; }, 5));

  for (const char* f : {"a.mp4", "c.mp4"}) EXPECT_FALSE(std::filesystem::exists(raiz() + "videos/" + f)) << f;
  for (const char* f : {"b.mp4", "d.mp4"}) EXPECT_TRUE(std::filesystem::exists(raiz() + "videos/" + f)) << f;
  ControleInfos::LoadSaveDownload();  // as stored
  std::vector<std::string> ficaram;
  // Book id and file name are joined into one string, "2" and "b.mp4" giving "2b.mp4", so one
  // comparison covers both fields and the order of the records.
  for (const InfosDownload& x : ControleInfos::StrSaveDown.ListaDownload) ficaram.push_back(x.IDLivro + x.StrVideo);
  EXPECT_EQ(ficaram, (std::vector<std::string>{"2b.mp4", "4d.mp4"}));
}

// Two buttons for the two ways a control reacts to online mode: "Fica" names a label whose text
// can change, while "Some" asks to be removed.
constexpr const char* kCenaLoly = R"({"objects": [
  {"name": "Fica", "rect": {"anchor": "center", "size": [300, 80]},
   "components": [{"type": "Image"}, {"type": "Button"}, {"type": "TiraSeLoly", "Texto": "TextoFica"}],
   "children": [{"name": "TextoFica", "rect": {"anchor": "stretch"},
                 "components": [{"type": "Label", "text": "Trocar armazenamento"}]}]},
  {"name": "Some", "rect": {"anchor": "top", "size": [300, 80]},
   "components": [{"type": "Image"}, {"type": "Button"}, {"type": "TiraSeLoly", "remove": true}]}
]})";

// The mode and what it must lead to: whether "Some" still exists, whether "Fica" can be pressed,
// and the text "Fica" shows.
struct CasoLoly {
  const char* nome;
  bool online;
  bool some_fica;
  bool pressionavel;
  const char* texto;
};
void PrintTo(const CasoLoly& c, std::ostream* os) { *os << c.nome; }

class ModoOnLine : public MundoRemocao, public ::testing::WithParamInterface<CasoLoly> {};

// The mode is set before the scene loads, and one frame then runs so that the components can act
// on it. A removed control is recognised by find() returning null, not by being inactive.
TEST_P(ModoOnLine, ControlesSomemOuFicamIndisponiveis) {
  const CasoLoly& c = GetParam();
  assets().cena("telaLoly", kCenaLoly);
  Estaticos::SetOnLine(c.online);
  w().load("telaLoly");
  w().frame();
  EXPECT_EQ(w().find("Some") != nullptr, c.some_fica);
  EXPECT_EQ(w().find("Fica")->get<platform::Button>()->interactable(), c.pressionavel);
  EXPECT_EQ(w().find("TextoFica")->get<platform::Label>()->text(), c.texto);
}

// The local row is the control case: all must stay as designed, so a component that acted
// regardless of the mode would fail there.
INSTANTIATE_TEST_SUITE_P(Tabela, ModoOnLine,
                         ::testing::Values(CasoLoly{"local", false, true, true, "Trocar armazenamento"},
                                           CasoLoly{"online", true, false, false, "Indisponível no modo OnLine"}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace remocao_teste
