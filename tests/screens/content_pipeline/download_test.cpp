// The download screen's road: ticking books, the main button's face, the coordinator's
// confirmation, each archive fetched once and unpacked below the content root, the versions
// recorded and the screen reloaded; every failure with its status line, alert and restart;
// online mode's tap that opens the lessons; video mode's single selection.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "content/ListaLivrosDow.h"
#include "content/SimpleZipDownloader.h"
#include "content/tamanhos.h"
#include "content/versoes.h"
#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "core/texto.h"
#include "escola_download.h"
#include "log/log_lines.h"
#include "platform/scene/object.h"
#include "removal/TiraSeLoly.h"
#include "platform/store/preferences.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/style.h"
#include "service/respostas.h"
#include "world/player_process.h"

namespace {

namespace fs = std::filesystem;

const platform::Color kBranco = platform::Color::rgb255(255, 255, 255);

class BaixaLivros : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    escola_ = std::make_unique<escola::EscolaDownload>();
    designs_ = std::make_unique<escola::Designs>();
  }
  static void TearDownTestSuite() {
    escola_.reset();
    designs_.reset();
  }
  void SetUp() override {
    escola_->sem_falhas();
    escola_->zera_pedidos();
    w_ = escola::mundo(*escola_, designs_->pasta());
  }
  void TearDown() override {
    escola_->sem_falhas();  // lets a stalled transfer go
    w_.reset();
  }

  platform::store::Preferences& prefs() { return w_->prefs(); }
  std::string R() const { return escola::raiz(*w_); }
  platform::Object* livro(int id) const { return w_->find("painel")->child(std::to_string(id)); }
  std::string texto(const std::string& nome) const { return w_->find(nome)->get<platform::Label>()->text(); }
  platform::Button* botao(platform::Object* o) const { return o->get<platform::Button>(); }

  // Frames until the condition holds (at most `segundos` of the world's clock), yielding between
  // frames to the download's own threads, transfer and extraction, so that on a loaded machine
  // they move on while the clock does.
  bool espera(const std::function<bool()>& condicao, double segundos) {
    return w_->run_until(
        [&] {
          if (condicao()) return true;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return false;
        },
        segundos);
  }

  void abre() {
    w_->load("download");
    w_->run_seconds(0.2);
  }
  void marca(int id) { ASSERT_TRUE(w_->tap("painel/" + std::to_string(id))) << id; }
  // The main button, then the coordinator's confirmation, back to "download".
  void confirma() {
    w_->run_seconds(1.1);  // the main button becomes interactable with its next refresh
    ASSERT_TRUE(w_->tap("clickDownload"));
    ASSERT_TRUE(espera([&] { return w_->scene() == "telaSenhaLogin2"; }, 1));
    w_->find("Senha")->get<platform::InputField>()->set_text("demo-coord");
    ASSERT_TRUE(w_->tap("BTOK"));
    ASSERT_TRUE(espera([&] { return w_->scene() == "download"; }, 10));
  }
  int pedidos(int id) { return escola_->pedidos_arquivo(id); }
  std::string versao(int id) { return core::divide(prefs().string("versoesUsuario"), ',').at(id); }
  // The names directly in the content root.
  std::set<std::string> entradas_da_raiz() const {
    std::set<std::string> nomes;
    for (const auto& e : fs::directory_iterator(R())) nomes.insert(e.path().filename().string());
    return nomes;
  }
  std::set<std::string> livros_salvos() const {
    std::set<std::string> ids;
    for (const auto& l : ControleLivros::StrSave.ListaDownload) ids.insert(l.ID);
    return ids;
  }
  // Bytes of the regular files in the content root, the archives left there aside.
  // Bytes of the files below the root, the staging folders of downloads under way left out when
  // asked (the next book's entries arrive there as soon as the previous book is installed).
  std::uintmax_t bytes_na_raiz(bool com_provisorias = true) const {
    std::uintmax_t total = 0;
    for (auto it = fs::recursive_directory_iterator(R()); it != fs::recursive_directory_iterator(); ++it) {
      if (!com_provisorias && it.depth() == 0 && it->path().filename().string().starts_with(".baixando")) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file() && it->path().extension() != ".zip") total += it->file_size();
    }
    return total;
  }
  // Regular files below the folder, 0 when it does not exist.
  static int arquivos_em(const std::string& pasta) {
    std::error_code erro;
    int n = 0;
    for (auto it = fs::recursive_directory_iterator(pasta, erro); !erro && it != fs::recursive_directory_iterator();
         it.increment(erro))
      if (it->is_regular_file(erro)) ++n;
    return n;
  }
  // Regular files below the world's folder that are neither in the content root nor in the
  // private data folder.
  std::vector<std::string> arquivos_fora_da_raiz() const {
    std::vector<std::string> fora;
    for (const auto& e : fs::recursive_directory_iterator(w_->root())) {
      const std::string p = e.path().string();
      if (e.is_regular_file() && p.rfind(R(), 0) != 0 && p.rfind(w_->data_dir(), 0) != 0) fora.push_back(p);
    }
    return fora;
  }

  static inline std::unique_ptr<escola::EscolaDownload> escola_;
  static inline std::unique_ptr<escola::Designs> designs_;
  std::unique_ptr<test_support::TestWorld> w_;
};

TEST_F(BaixaLivros, DoisLivrosMarcadosSaoBaixadosUmaVezCadaEATelaVoltaSemMarcas) {
  abre();
  marca(3);
  marca(7);
  marca(7);  // unticked
  marca(7);  // and ticked again
  EXPECT_EQ(prefs().integer("Dow_3"), 1);
  EXPECT_EQ(prefs().integer("Dow_7"), 1);
  confirma();
  EXPECT_EQ(prefs().string("IdDownload"), "3,7,");
  EXPECT_EQ(prefs().string("qVeio"), "99");

  std::set<std::string> na_caixa;
  bool aguarde = false;
  ASSERT_TRUE(espera(
      [&] {
        if (w_->find("BoxDownload")->active_self()) na_caixa.insert(texto("TxtLivro"));
        if (texto("TxtPorcentagem").rfind("Aguarde...", 0) == 0) aguarde = true;
        return prefs().string("comecoOuDownload") == "1";
      },
      30));
  w_->run_seconds(0.5);

  EXPECT_EQ(prefs().string("ComecaDownload"), "N");  // taken by one control only
  EXPECT_EQ(pedidos(3), 1);
  EXPECT_EQ(pedidos(7), 1);
  EXPECT_EQ(na_caixa, (std::set<std::string>{"Espanhol 1", "Inglês 7"}));
  EXPECT_TRUE(aguarde);
  EXPECT_TRUE(fs::is_regular_file(R() + "modulo3/Lição 1/Faixa 01.mp3"));
  EXPECT_TRUE(fs::is_regular_file(R() + "modulo3p/Prova 1/Faixa 01.mp3"));
  EXPECT_EQ(fs::file_size(R() + "modulo7/Lição 1/Faixa 01.mp3"), escola::kBytesFaixaGrande);
  EXPECT_FALSE(fs::exists(R() + "modulo3.zip"));
  EXPECT_FALSE(fs::exists(R() + "modulo7.zip"));
  EXPECT_EQ(versao(3), "1");
  EXPECT_EQ(versao(7), "4");
  EXPECT_EQ(versao(4), "0");
  EXPECT_EQ(prefs().integer("VERSAOA3"), 1);
  EXPECT_EQ(prefs().integer("VERSAOA7"), 4);
  EXPECT_EQ(livros_salvos(), (std::set<std::string>{"3", "7"}));

  // The screen reloaded: no ticks, and both books, now recorded, cannot be chosen again.
  EXPECT_EQ(w_->scene(), "download");
  for (int id : {3, 7}) {
    EXPECT_FALSE(livro(id)->child("Sel")->active_self()) << id;
    EXPECT_FALSE(botao(livro(id))->interactable()) << id;
    EXPECT_EQ(prefs().integer("Dow_" + std::to_string(id)), 0) << id;
  }
  EXPECT_EQ(texto("textoLoading"), "");
  EXPECT_FALSE(platform::alert_visible());
}

// The application's own designs of the download screen, its book button and the confirmation.
TEST_F(BaixaLivros, OsDesignsDaAplicacaoLevamOsLivrosAteARaiz) {
  w_.reset();
  w_ = escola::mundo(*escola_, "");
  abre();
  // The status line draws above the busy overlay, which stays up after a failure.
  platform::Object* status = w_->find("textoLoading");
  platform::Object* overlay = w_->find("Loading");
  ASSERT_EQ(status->parent(), overlay->parent());
  EXPECT_GT(status->sibling_index(), overlay->sibling_index());
  // The top bar tells the free space of the chosen storage.
  EXPECT_NE(texto("EspacoLivre").find(" livres"), std::string::npos) << texto("EspacoLivre");
  marca(3);
  marca(7);
  confirma();
  ASSERT_TRUE(espera([&] { return prefs().string("comecoOuDownload") == "1"; }, 30));
  w_->run_seconds(0.5);

  EXPECT_EQ(pedidos(3), 1);
  EXPECT_EQ(pedidos(7), 1);
  EXPECT_TRUE(fs::is_regular_file(R() + "modulo3p/Prova 1/Faixa 01.mp3"));
  EXPECT_TRUE(fs::is_regular_file(R() + "modulo7/Lição 1/Faixa 01.mp3"));
  EXPECT_EQ(versao(3), "1");
  EXPECT_EQ(versao(7), "4");
  EXPECT_EQ(w_->scene(), "download");
  for (int id : {3, 7}) EXPECT_FALSE(botao(livro(id))->interactable()) << id;
}

// The space each downloaded book takes, under its button: what du counts of its folders, and
// again once an update has changed them; nothing under a book not held.
TEST_F(BaixaLivros, CadaLivroBaixadoMostraOEspacoQueOcupa) {
  w_.reset();
  w_ = escola::mundo(*escola_, "");
  auto tamanho = [&](int id) {  // what the book's band reads, "" while it is hidden
    platform::Object* faixa = livro(id)->child("Tamanho");
    return faixa->active_self() ? faixa->get<platform::Label>()->text() : std::string();
  };
  auto du = [&](std::vector<std::string> pastas) {
    pastas.insert(pastas.begin(), {"-s", "-c", "-B1"});
    test_support::Finished medida = test_support::run_program("du", pastas, R());
    const std::string total = medida.output.substr(medida.output.rfind('\n', medida.output.size() - 2) + 1);
    return content::texto_tamanho(std::stoull(total));
  };
  abre();
  EXPECT_EQ(tamanho(3), "");
  EXPECT_EQ(tamanho(7), "");
  marca(3);
  marca(7);
  confirma();
  ASSERT_TRUE(espera([&] { return prefs().string("comecoOuDownload") == "1"; }, 30));
  ASSERT_TRUE(espera([&] { return w_->scene() == "download" && livro(7) && !tamanho(7).empty() && !tamanho(3).empty(); }, 10));
  EXPECT_EQ(tamanho(3), du({"modulo3", "modulo3p"}));
  const std::string antes = tamanho(7);
  EXPECT_EQ(antes, du({"modulo7"}));

  // Version 5 of book 7 brings 2 MB more.
  const std::string nova = escola_->conteudo() + "/audio/modulo7/Lição 2/Faixa 01.mp3";
  fs::create_directories(fs::path(nova).parent_path());
  std::ofstream(nova, std::ios::binary) << std::string(2'000'000, 'v');
  const std::string livros = escola_->conteudo() + "/books.txt";
  struct Desfaz {  // the school is the suite's: it goes back as it was
    std::string pasta, livros;
    ~Desfaz() {
      fs::remove_all(pasta);
      std::ofstream(livros) << escola::EscolaDownload::livros();
    }
  } desfaz{fs::path(nova).parent_path().string(), livros};
  std::string versao5 = escola::EscolaDownload::livros();
  versao5.replace(versao5.find("ING07|4"), 7, "ING07|5");
  std::ofstream(livros) << versao5;
  prefs().set_string("comecoOuDownload", "");
  abre();
  botao(livro(7))->set_interactable(true);  // offered as an update, as the catalogue screen does
  marca(7);
  confirma();
  ASSERT_TRUE(espera([&] { return prefs().string("comecoOuDownload") == "1"; }, 30));
  EXPECT_EQ(versao(7), "5");
  ASSERT_TRUE(espera([&] { return w_->scene() == "download" && livro(7) && !tamanho(7).empty() && tamanho(7) != antes; }, 10))
      << tamanho(7);
  EXPECT_EQ(tamanho(7), du({"modulo7"}));
}

// A small disk for the content root, when the process may mount one.
class DiscoPequeno {
 public:
  DiscoPequeno(const std::string& pasta, const std::string& tamanho) : pasta_(pasta) {
    fs::create_directories(pasta);
    montado_ = ::mount("tmpfs", pasta.c_str(), "tmpfs", 0, ("size=" + tamanho).c_str()) == 0;
  }
  ~DiscoPequeno() {
    if (montado_) ::umount2(pasta_.c_str(), MNT_DETACH);
  }
  bool montado() const { return montado_; }

 private:
  std::string pasta_;
  bool montado_ = false;
};

struct CasoFalha {
  const char* nome;
  const char* falha;  // the server's fault for the second book, or "disco:SIZE" for a small disk
  const char* status;
  const char* alerta;
  int pedidos = 1;  // archive requests at most: a transfer broken mid-body is resumed 3 times
  // The small disk fills up while the book is unpacked, after its size was found to fit: the
  // transfer is slowed down, and a file outside the content root takes the room meanwhile.
  bool enche_disco = false;
  // The server's fault from the start, for a small-disk case.
  const char* falha_servidor = "";
};

void PrintTo(const CasoFalha& caso, std::ostream* os) { *os << caso.nome; }

const char* const kFalhaDownload = "Falha no download, por favor tente novamente.";
const char* const kFaltaEspaco = "Falta de Espaço no Disco.";

class FalhaDownload : public BaixaLivros, public ::testing::WithParamInterface<CasoFalha> {
 protected:
  // The size of the small disk the case stands on, "" for a server fault.
  static std::string disco(const CasoFalha& caso) {
    const std::string_view falha = caso.falha;
    return falha.starts_with("disco:") ? std::string(falha.substr(6)) : "";
  }
};

TEST_P(FalhaDownload, StatusAlertaEReinicioComOPrimeiroLivroGuardado) {
  const CasoFalha& caso = GetParam();
  std::unique_ptr<DiscoPequeno> pequeno;
  if (!disco(caso).empty()) {
    pequeno = std::make_unique<DiscoPequeno>(w_->root() + "/armazenamento", disco(caso));
    if (!pequeno->montado()) GTEST_SKIP() << "no permission to mount a small disk";
    fs::create_directories(R());
  }
  if (caso.enche_disco) escola_->falha("archive:rate:200000");
  if (*caso.falha_servidor) escola_->falha(caso.falha_servidor);
  const test_support::LogLines log;
  const std::uint64_t enviados = escola_->server().traffic().sent(school_server::Route::Archive);
  abre();
  marca(3);
  marca(7);
  confirma();
  // Book 3 goes through; the fault meets book 7. An answer's fault is the one in force when its
  // request arrives, so the fault is set once book 3's answer is under way: book 7's request,
  // sent by the network thread as soon as book 3 is installed, cannot come before it.
  if (disco(caso).empty()) {
    ASSERT_TRUE(espera([&] { return escola_->server().traffic().sent(school_server::Route::Archive) > enviados; }, 20));
    escola_->falha(caso.falha);
  }
  ASSERT_TRUE(espera([&] { return prefs().integer("VERSAOA3") == 1; }, 20));
  const std::uintmax_t bytes_do_primeiro = bytes_na_raiz(false);
  const fs::path enchimento = w_->root() + "/armazenamento/enchimento";
  if (caso.enche_disco) {
    // Book 7's entries are unpacked while its transfer goes on.
    ASSERT_TRUE(espera([&] { return arquivos_em(R() + ".baixando7") > 0; }, 20));
    const std::uintmax_t livres = fs::space(enchimento.parent_path()).available;
    std::ofstream(enchimento, std::ios::binary) << std::string(livres > (64 << 10) ? livres - (64 << 10) : 0, 'x');
  }
  // A stall is resumed three times, each stalling a watchdog period again.
  ASSERT_TRUE(espera([] { return platform::alert_visible(); }, 90));

  EXPECT_EQ(texto("textoLoading"), caso.status);
  EXPECT_EQ(prefs().string("erro"), "caiu a net");
  EXPECT_EQ(platform::alert_text(), caso.alerta);
  // A book too large for the disk as it stands is refused before a byte of it is written.
  EXPECT_EQ(log.mention("not enough room"), !disco(caso).empty() && !caso.enche_disco);
  fs::remove(enchimento);
  // Never more than its resumes (a stalled request is logged when it ends).
  EXPECT_LE(pedidos(7), caso.pedidos);
  w_->run_seconds(4.8);
  EXPECT_EQ(w_->scene(), "download");
  EXPECT_TRUE(espera([&] { return w_->scene() == "inicioTeste"; }, 0.5));

  EXPECT_EQ(arquivos_fora_da_raiz(), std::vector<std::string>{});
  // Nothing of the failed book stays: no archive, no folder, no half-unpacked files.
  EXPECT_EQ(entradas_da_raiz(), (std::set<std::string>{"modulo3", "modulo3p"}));
  EXPECT_EQ(bytes_na_raiz(), bytes_do_primeiro);
  EXPECT_EQ(versao(3), "1");
  EXPECT_EQ(prefs().integer("VERSAOA3"), 1);
  EXPECT_EQ(versao(7), "0");
  EXPECT_EQ(prefs().integer("VERSAOA7"), 0);
  ControleLivros::LoadSave();  // as the next launch reads it
  EXPECT_EQ(livros_salvos(), (std::set<std::string>{"3"}));
  if (!disco(caso).empty()) return;  // the small disk stays too small

  // After the restart the failed book can be chosen again, and its new download goes through.
  escola_->sem_falhas();
  platform::alert_dismiss();
  abre();
  EXPECT_FALSE(botao(livro(3))->interactable());
  ASSERT_TRUE(botao(livro(7))->interactable());
  marca(7);
  confirma();
  ASSERT_TRUE(espera([&] { return prefs().integer("VERSAOA7") == 4 && w_->scene() == "download"; }, 30));
  EXPECT_EQ(fs::file_size(R() + "modulo7/Lição 1/Faixa 01.mp3"), escola::kBytesFaixaGrande);
  EXPECT_EQ(livros_salvos(), (std::set<std::string>{"3", "7"}));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDownload,
    ::testing::Values(CasoFalha{"Status404", "archive:status:404", "Problema de conexão", kFalhaDownload},
                      // Every answer is cut after 100000 bytes: the resumes do not reach the end.
                      CasoFalha{"ConexaoCaiDepoisDeAlgunsBytes", "archive:reset:100000", "Problema de conexão",
                                kFalhaDownload, 4},
                      CasoFalha{"TransferenciaParada", "archive:stall:100000", "Problema de conexão", kFalhaDownload,
                                4},
                      CasoFalha{"ArquivoCorrompido", "archive:swap:corrupt", kFaltaEspaco, kFaltaEspaco},
                      CasoFalha{"EntradaQueSaiDaRaiz", "archive:swap:climb", kFaltaEspaco, kFaltaEspaco},
                      CasoFalha{"EntradaQueEUmLink", "archive:swap:link", kFaltaEspaco, kFaltaEspaco},
                      CasoFalha{"ArquivoPelaMetade", "archive:swap:truncated", kFaltaEspaco, kFaltaEspaco},
                      CasoFalha{"EntradasQueDividemOsDados", "archive:swap:overlap", kFaltaEspaco, kFaltaEspaco},
                      CasoFalha{"TaxaDeCompressaoDeBomba", "archive:swap:ratio", kFaltaEspaco, kFaltaEspaco},
                      CasoFalha{"TamanhoDeclaradoMentiroso", "archive:swap:size-lie", kFaltaEspaco, kFaltaEspaco},
                      // Room for the archive taken while it is unpacked; no room for the archive.
                      CasoFalha{"DiscoEncheNaExtracao", "disco:1m", kFaltaEspaco, kFaltaEspaco, 1, true},
                      CasoFalha{"DiscoCheioNaTransferencia", "disco:300k", kFaltaEspaco, kFaltaEspaco},
                      // Both archives come without a length: a HEAD measures them.
                      CasoFalha{"DiscoCheioSemTamanhoAnunciado", "disco:300k", kFaltaEspaco, kFaltaEspaco, 1, false,
                                "archive:chunked"}),
    [](const ::testing::TestParamInfo<CasoFalha>& info) { return std::string(info.param.nome); });

// A first ticked book that does not fit stops the walk there: nothing of it is written, the
// books after it are never asked for, and the restart follows.
TEST_F(BaixaLivros, LivroQueNaoCabeDeixaOsSeguintesSemComecar) {
  DiscoPequeno pequeno(w_->root() + "/armazenamento", "16k");
  if (!pequeno.montado()) GTEST_SKIP() << "no permission to mount a small disk";
  fs::create_directories(R());
  const test_support::LogLines log;
  abre();
  marca(3);
  marca(7);
  confirma();
  ASSERT_TRUE(espera([] { return platform::alert_visible(); }, 30));
  EXPECT_EQ(platform::alert_text(), kFaltaEspaco);
  EXPECT_TRUE(log.mention("not enough room"));
  w_->run_seconds(4.8);
  EXPECT_EQ(pedidos(3), 1);
  EXPECT_EQ(pedidos(7), 0);
  EXPECT_EQ(entradas_da_raiz(), std::set<std::string>{});
  EXPECT_TRUE(espera([&] { return w_->scene() == "inicioTeste"; }, 0.5));
}

// A connection that drops once, early or near the end, is resumed from the byte reached: the
// progress box says so, what arrived before is unpacked already and the rest goes on from there,
// the book ends installed with the archive's own files, and the server sent little more than the
// archive once.
TEST_F(BaixaLivros, ConexaoQueCaiUmaVezEContinuadaDeOndeParou) {
  const std::string arquivo = escola_->arquivo(7);
  ASSERT_GT(arquivo.size(), escola::kBytesFaixaGrande);
  for (double onde : {0.30, 0.95}) {
    SCOPED_TRACE(onde);
    w_.reset();
    w_ = escola::mundo(*escola_, designs_->pasta());
    escola_->zera_pedidos();
    escola_->server().traffic().clear();
    escola_->falha("archive:drop:" + std::to_string(static_cast<std::size_t>(onde * arquivo.size())));
    abre();
    marca(7);
    confirma();
    bool reconectando = false;
    bool arquivo_na_raiz = false;
    int desempacotados = 0;  // files in the staging folder while the transfer waited to resume
    float barra = 1;         // the progress bar's least fill while the transfer waited to resume
    ASSERT_TRUE(espera(
        [&] {
          // The unpacking goes on behind the transfer: looked at all through the wait to resume.
          if (texto("TxtPorcentagem") == SimpleZipDownloader::kReconectando) {
            reconectando = true;
            barra = std::min(barra, w_->find("BarraLoad")->get<platform::Image>()->fill_amount());
            desempacotados = std::max(desempacotados, arquivos_em(R() + ".baixando7"));
          }
          arquivo_na_raiz = arquivo_na_raiz || fs::exists(R() + "modulo7.zip");
          return prefs().integer("VERSAOA7") == 4 && w_->scene() == "download";
        },
        30));
    EXPECT_TRUE(reconectando);
    EXPECT_GE(barra, onde - 0.01);  // what arrived before the drop stays on the bar
    // Unpacked as it arrived, the archive itself never written.
    EXPECT_GT(desempacotados, 0);
    EXPECT_FALSE(arquivo_na_raiz);
    EXPECT_FALSE(platform::alert_visible());
    EXPECT_EQ(pedidos(7), 2);
    EXPECT_LE(escola_->server().traffic().sent(school_server::Route::Archive), 1.05 * arquivo.size());
    EXPECT_EQ(escola::diferencas(arquivo, R()), std::vector<std::string>{});
    EXPECT_EQ(livros_salvos(), (std::set<std::string>{"7"}));
  }
}

// An archive answered without a length (chunked) is measured by a HEAD request before its
// transfer goes on, and installed whole; when the HEAD has no length either, it still comes, its
// room unchecked.
TEST_F(BaixaLivros, ArquivoSemTamanhoAnunciadoEBaixadoEInstalado) {
  const std::string arquivo = escola_->arquivo(7);
  for (const char* falha : {"archive:chunked", "archive:chunked:head"}) {
    SCOPED_TRACE(falha);
    w_.reset();
    w_ = escola::mundo(*escola_, designs_->pasta());
    escola_->zera_pedidos();
    escola_->falha(falha);
    const test_support::LogLines log;
    abre();
    marca(7);
    confirma();
    ASSERT_TRUE(espera([&] { return prefs().integer("VERSAOA7") == 4 && w_->scene() == "download"; }, 30));
    EXPECT_FALSE(platform::alert_visible());
    EXPECT_EQ(pedidos(7), 1);
    EXPECT_TRUE(log.mention("REQUEST ::: https HEAD /zelvoorlannew/sounds/AudiosPlayer/modulo7.zip"));
    EXPECT_EQ(escola::diferencas(arquivo, R()), std::vector<std::string>{});
    EXPECT_EQ(livros_salvos(), (std::set<std::string>{"7"}));
  }
}

// An archive that changed while the transfer waited to resume comes whole (If-Range no longer
// matches): the file starts again and the new version is what gets installed, not a splice.
TEST_F(BaixaLivros, ArquivoQueMudouAntesDaRetomadaVemInteiro) {
  const fs::path faixa_nova = escola_->conteudo() + "/audio/modulo7/Lição 2/Faixa 01.mp3";
  const std::string antes = escola_->arquivo(7);
  escola_->falha("archive:drop:" + std::to_string(antes.size() / 2));
  abre();
  marca(7);
  confirma();
  bool mudou = false;
  ASSERT_TRUE(espera(
      [&] {
        if (!mudou && texto("TxtPorcentagem") == SimpleZipDownloader::kReconectando) {
          fs::create_directories(faixa_nova.parent_path());
          std::ofstream(faixa_nova, std::ios::binary) << std::string(300 * 1024, 'n');
          mudou = true;
        }
        return prefs().integer("VERSAOA7") == 4 && w_->scene() == "download";
      },
      30));
  const std::string depois = escola_->arquivo(7);
  fs::remove_all(faixa_nova.parent_path());  // the suite's other tests see the book as it was
  ASSERT_TRUE(mudou);
  EXPECT_NE(depois, antes);
  EXPECT_EQ(escola::diferencas(depois, R()), std::vector<std::string>{});
  EXPECT_EQ(fs::file_size(R() + "modulo7/Lição 2/Faixa 01.mp3"), 300u * 1024);
}

// A first run may reach the download screen before any book list was stored (a teacher routed
// here while the storage screen's request was cut off): the screen asks for the list itself,
// says so while it waits, and lists the books when it arrives; a failed request says what is
// missing and leaves "Recarregar" within reach, which asks again.
TEST_F(BaixaLivros, SemListaGuardadaATelaBuscaOsLivros) {
  w_.reset();
  w_ = escola::mundo(*escola_, "");  // the application's designs, with "Recarregar"
  prefs().set_string("LivrosDisponiveis", "");
  escola_->falha("books:status:500");
  abre();
  ASSERT_TRUE(espera([&] { return texto("textoLoading") == ListaLivrosDow::kSemLista; }, 10));
  EXPECT_FALSE(w_->find("Loading")->active_self());
  EXPECT_EQ(w_->find("painel")->children().size(), 0u);

  escola_->falha("books:delay:300");
  ASSERT_TRUE(w_->tap("recarrega"));
  ASSERT_TRUE(espera([&] { return texto("textoLoading") == ListaLivrosDow::kBuscando; }, 1));
  ASSERT_TRUE(espera([&] { return livro(3) && livro(7); }, 30));
  EXPECT_TRUE(w_->find("Loading")->active_self());  // over the new rows until they have started
  w_->frame();
  EXPECT_FALSE(w_->find("Loading")->active_self());
  EXPECT_EQ(texto("textoLoading"), "");
  EXPECT_NE(prefs().string("LivrosDisponiveis").find("7|Inglês 7"), std::string::npos);
  EXPECT_TRUE(botao(livro(7))->interactable());
  // The list is stored: the next opening builds it at once.
  escola_->falha("books:status:500");
  abre();
  EXPECT_TRUE(livro(3) && livro(7));
}

// A book installed before whose update fails stays as it was: its files, its place in the
// record (the shelf's order), its version.
class FalhaAtualizacao : public BaixaLivros, public ::testing::WithParamInterface<const char*> {};

TEST_P(FalhaAtualizacao, OLivroInstaladoFicaComoEstava) {
  const std::string antiga = R() + "modulo7/Lição 1/Faixa antiga.mp3";
  fs::create_directories(fs::path(antiga).parent_path());
  std::ofstream(antiga) << "versao 2";
  ControleLivros::StrSave.ListaDownload = {{"7", "", "", Estaticos::AUDIO, R()}, {"5", "", "", Estaticos::AUDIO, R()}};
  ControleLivros::SaveData();
  std::vector<std::string> versoes = core::divide(prefs().string("versoesUsuario"), ',');
  versoes[7] = "2";
  prefs().set_string("versoesUsuario", content::junta_versoes(versoes));
  prefs().set_integer("VERSAOA7", 2);
  abre();
  botao(livro(7))->set_interactable(true);  // offered as an update, as the catalogue screen does
  marca(7);
  escola_->falha(GetParam());
  confirma();
  ASSERT_TRUE(espera([] { return platform::alert_visible(); }, 30));

  ControleLivros::LoadSave();
  std::vector<std::string> ordem;
  for (const auto& l : ControleLivros::StrSave.ListaDownload) ordem.push_back(l.ID);
  EXPECT_EQ(ordem, (std::vector<std::string>{"7", "5"}));
  EXPECT_EQ(versao(7), "2");
  EXPECT_EQ(prefs().integer("VERSAOA7"), 2);
  EXPECT_EQ(entradas_da_raiz(), (std::set<std::string>{"modulo7"}));
  std::set<std::string> arquivos;
  for (const auto& e : fs::recursive_directory_iterator(R() + "modulo7"))
    if (e.is_regular_file()) arquivos.insert(e.path().filename().string());
  EXPECT_EQ(arquivos, (std::set<std::string>{"Faixa antiga.mp3"}));
  std::ifstream velha(antiga, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(velha), {}), "versao 2");
}

INSTANTIATE_TEST_SUITE_P(Falhas, FalhaAtualizacao,
                         ::testing::Values("archive:reset:100000", "archive:swap:truncated", "archive:swap:climb",
                                           "archive:swap:corrupt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string nome = info.param;
                           for (char& c : nome)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return nome;
                         });

struct CasoBotao {
  bool video;
  int marcas;
  const char* texto;
  bool vermelho;
};

TEST_F(BaixaLivros, BotaoPrincipalSegueAsMarcas) {
  const CasoBotao casos[] = {
      {false, 0, "Baixar Selecionado", false}, {false, 1, "Baixar Selecionado", true},
      {false, 2, "Baixar Selecionados", true}, {true, 0, "Avançar", false},
      {true, 1, "Avançar", true},              {true, 2, "Avançar", false},
  };
  for (const CasoBotao& c : casos) {
    SCOPED_TRACE(std::string(c.video ? "video " : "audio ") + std::to_string(c.marcas));
    w_.reset();  // one engine at a time
    w_ = escola::mundo(*escola_, designs_->pasta());
    if (c.video) {
      Estaticos::SetTIPOdeMIDIA(Estaticos::VIDEO);
      std::vector<std::string> videos(8, "");  // book 7 needs a list longer than 7
      videos[2] = "http://video/modulov3.zip";
      videos[6] = "http://video/modulov7.zip";
      Estaticos::SetLivrosVideo(videos);
    }
    abre();
    EXPECT_EQ(texto("TextoBotao"), c.video ? "Avançar" : "Baixar Selecionado");
    int ids[] = {3, 7};
    for (int i = 0; i < c.marcas; ++i) livro(ids[i])->child("Sel")->set_active(true);
    w_->run_seconds(1.1);
    EXPECT_EQ(texto("TextoBotao"), c.texto);
    EXPECT_EQ(w_->find("TextoBotao")->get<platform::Label>()->color(),
              c.vermelho ? platform::style::kRed : kBranco);
    EXPECT_EQ(botao(w_->find("clickDownload"))->interactable(), c.marcas > 0);
  }
}

// A finger that ticks a book and goes straight to the main button is not refused by a button
// that would only wake at its next once-a-second refresh; unticking disables it at once too.
TEST_F(BaixaLivros, OBotaoPrincipalSegueUmaMarcaNaHora) {
  abre();
  marca(3);
  EXPECT_TRUE(botao(w_->find("clickDownload"))->interactable());
  marca(3);
  EXPECT_FALSE(botao(w_->find("clickDownload"))->interactable());
  marca(7);
  ASSERT_TRUE(w_->tap("clickDownload"));
  EXPECT_TRUE(espera([&] { return w_->scene() == "telaSenhaLogin2"; }, 1));
}

// Ticks are collected for ids 0 to 100; the opening of the screen clears exactly those.
TEST_F(BaixaLivros, MarcasVaoDoZeroAoCem) {
  prefs().set_integer("Dow_100", 1);
  prefs().set_integer("Dow_101", 1);
  abre();
  EXPECT_EQ(prefs().integer("Dow_100"), 0);
  EXPECT_EQ(prefs().integer("Dow_101"), 1);
  for (const char* chave : {"Dow_0", "Dow_100"}) prefs().set_integer(chave, 1);
  livro(3)->child("Sel")->set_active(true);  // the main button counts visible ticks
  w_->run_seconds(1.1);
  ASSERT_TRUE(w_->tap("clickDownload"));
  EXPECT_EQ(prefs().string("IdDownload"), "0,100,");
}

// On the application's designs: what online mode cannot serve says so or is gone.
TEST_F(BaixaLivros, ModoOnlineBaixaAoTocarEAbreAsLicoes) {
  w_.reset();
  w_ = escola::mundo(*escola_, "");
  Estaticos::SetOnLine(true);
  const std::string online = w_->data_dir() + "/Online/";
  prefs().set_string("CaminhoEscolhido", online);
  abre();
  EXPECT_EQ(texto("chamaTelaLivro2/Texto"), TiraSeLoly::kIndisponivel);
  EXPECT_FALSE(botao(w_->find("chamaTelaLivro2"))->interactable());
  EXPECT_EQ(w_->find("clickDownload"), nullptr);  // a tap downloads at once: no ticks to send
  EXPECT_TRUE(botao(w_->find("recarrega"))->interactable());
  marca(7);
  ASSERT_TRUE(espera([&] { return w_->scene() == "telaLicao"; }, 30));

  EXPECT_EQ(pedidos(7), 1);
  EXPECT_EQ(pedidos(3), 0);
  EXPECT_TRUE(fs::is_regular_file(online + "modulo7/Lição 1/Faixa 01.mp3"));
  EXPECT_FALSE(fs::exists(online + "modulo7.zip"));
  EXPECT_EQ(prefs().integer("livroClicado"), 7);
  EXPECT_EQ(prefs().string("nomeLivro"), "Inglês 7");
  EXPECT_EQ(prefs().string("comecoOuDownload"), "1");
  EXPECT_EQ(versao(7), "4");
  EXPECT_EQ(prefs().string("BaixaLivros"), "");  // no confirmation on this road
}

TEST_F(BaixaLivros, ModoVideoSelecionaUmLivroELevaAoCatalogo) {
  Estaticos::SetTIPOdeMIDIA(Estaticos::VIDEO);
  std::vector<std::string> videos(8, "");  // book 7 needs a list longer than 7
  videos[2] = "http://video/modulov3.zip";
  videos[6] = "http://video/modulov7.zip";
  Estaticos::SetLivrosVideo(videos);
  abre();
  marca(3);
  marca(7);  // the selection moves to book 7
  EXPECT_FALSE(livro(3)->child("Sel")->active_self());
  EXPECT_TRUE(livro(7)->child("Sel")->active_self());
  EXPECT_EQ(ControlePlayer::IDVideoDownload, 7);
  EXPECT_EQ(ControleInfos::StrIDLIvro, "7");
  EXPECT_EQ(prefs().string("IdDownload"), "7");
  EXPECT_EQ(prefs().integer("Dow_7"), 0);  // video mode writes no tick keys

  confirma();
  EXPECT_TRUE(espera([&] { return w_->scene() == "telaVideos"; }, 1));
  EXPECT_EQ(prefs().string("IdDownload"), "7");
  EXPECT_EQ(pedidos(7), 0);
}

}  // namespace
