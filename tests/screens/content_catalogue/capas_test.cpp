// Covers: the cover component and the download screen's cover tasks, with and without the
// server, with and without a cached cover; the cache holds PNG bytes under the ".jpg" name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apoio.h"
#include "content/capas.h"
#include "core/kit.h"
#include "platform/host/files.h"
#include "platform/io/picture_codec.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/image.h"

namespace {

// Hosts the download control's cover tasks the way the control's start-up runs them.
class CapaDeTeste : public platform::Component {
  ESTANTE_COMPONENT(CapaDeTeste)
 public:
  int id = 0;
  platform::Object* Anima = nullptr;
  void describe(platform::Fields& f) override {
    f.integer("id", id);
    f.object("Anima", Anima);
  }
  void start() override { content::inicia_capa_download(*this, id, Anima); }
};

enum class Mostra { Nada, Servidor, Cache };

struct Caso {
  const char* nome;
  int livro;  // 1 has a cover on the server, 3 has none
  bool rede;
  bool cache;
  int pripri;
  Mostra mostra;
  bool removida;
  bool cache_do_servidor;  // afterwards the cache holds the server's picture
  bool anima_escondida = false;  // without a picture: the wait has ended all the same
};

// The cached stand-in is grey; the server's cover is the school red. Either is fitted to the
// widget's size, so the centre pixel tells them apart.
constexpr std::uint8_t kCinzaCache = 200;

class Capas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { school_ = std::make_unique<school_fixture::SchoolFixture>(); }
  static void TearDownTestSuite() { school_.reset(); }

  // A screen with one cover object (named `nome`) carrying `componente`, and an object tagged
  // "Loading" that the download tasks hide.
  void monta(const Caso& c, const std::string& nome, const std::string& componente) {
    assets_ = std::make_unique<apoio::AssetsDeTeste>();
    assets_->cena("capa", R"({"objects": [{"name": "Tela", "rect": {"anchor": "stretch"},
      "components": [{"type": "Canvas"}], "children": [
        {"name": "Carregando", "tag": "Loading", "rect": {"anchor": "stretch"}},
        {"name": ")" + nome + R"(", "rect": {"size": [120, 170]},
         "components": [{"type": "RawImage"}, )" + componente + R"(],
         "children": [{"name": "Anima", "rect": {"size": [60, 20]}}]}]}]})");
    w_.reset();
    w_ = apoio::mundo(*school_, assets_->pasta());
    w_->engine().registry().add<CapaDeTeste>();
    if (!c.rede) test_support::without_network(*w_);
    w_->prefs().set_integer("PriPri", c.pripri);
    w_->prefs().set_integer("livroClicado", c.livro);
    if (c.cache) {
      platform::Picture p{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, kCinzaCache)};
      ASSERT_TRUE(platform::files::write_file(cache(c.livro), platform::encode_png(p)));
    }
    w_->load("capa");
  }
  std::string cache(int livro) const { return w_->data_dir() + "/capa" + std::to_string(livro) + ".jpg"; }

  void confere(const Caso& c, const std::string& nome) {
    SCOPED_TRACE(c.nome);
    w_->frame();  // the loaders start
    w_->run_until([&] { return !w_->http().busy() && w_->engine().scheduler().count() == 0; }, 5);
    w_->frame();
    platform::Object* capa = w_->find("Tela/" + nome);
    ASSERT_EQ(capa == nullptr, c.removida);
    if (capa) {
      const auto& textura = capa->get<platform::RawImage>()->texture();
      const platform::Picture* p = textura ? &textura->picture() : nullptr;
      if (c.mostra == Mostra::Nada) {
        EXPECT_TRUE(!p || p->empty());
      } else {
        ASSERT_TRUE(p && !p->empty());
        EXPECT_EQ(p->width, 120);  // fitted to the widget
        EXPECT_EQ(p->height, 170);
        std::uint8_t vermelho = p->rgba[(static_cast<std::size_t>(p->height / 2) * p->width + p->width / 2) * 4];
        EXPECT_EQ(vermelho == kCinzaCache, c.mostra == Mostra::Cache);
      }
      bool escondida = !capa->child("Anima")->active_self();
      EXPECT_EQ(escondida, c.mostra != Mostra::Nada || c.anima_escondida);
    }
    auto bytes = platform::files::read_bytes(cache(c.livro));
    EXPECT_EQ(bytes.has_value(), c.cache || c.cache_do_servidor);
    if (bytes) {
      ASSERT_GE(bytes->size(), 8u);
      EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "\x89PNG");
      auto guardada = platform::decode_picture(*bytes);
      ASSERT_TRUE(guardada);
      EXPECT_EQ(guardada->width != 3, c.cache_do_servidor);  // the server's picture as it came
    }
  }

  static inline std::unique_ptr<school_fixture::SchoolFixture> school_;
  std::unique_ptr<apoio::AssetsDeTeste> assets_;
  std::unique_ptr<test_support::TestWorld> w_;
};

TEST_F(Capas, ComponenteDeCapa) {
  const Caso casos[] = {
      {"servidor", 1, true, false, 0, Mostra::Servidor, false, true},
      {"servidor antes do cache", 1, true, true, 0, Mostra::Servidor, false, true},
      {"cache depois da estante", 1, true, true, 1, Mostra::Cache, false, false},
      {"sem rede, com cache", 1, false, true, 0, Mostra::Cache, false, false},
      {"sem rede, sem cache", 1, false, false, 0, Mostra::Nada, true, false},
      {"sem capa no servidor", 3, true, false, 0, Mostra::Nada, true, false},
  };
  for (const Caso& c : casos) {
    // The first case takes its id from "livroClicado", the others from the widget's name.
    bool clicado = &c == &casos[0];
    std::string nome = clicado ? "CapaDoLivro" : std::to_string(c.livro);
    monta(c, nome, std::string(R"({"type": "BaixaCapa", "Anima": "Anima", "PegaIdClicado": )") +
                       (clicado ? "true" : "false") + "}");
    confere(c, nome);
  }
}

TEST_F(Capas, TarefasDaTelaDeDownload) {
  const Caso casos[] = {
      {"servidor", 1, true, false, 0, Mostra::Servidor, false, true},
      {"cache primeiro", 1, true, true, 0, Mostra::Cache, false, false},
      {"sem rede, com cache", 1, false, true, 0, Mostra::Cache, false, false},
      {"sem rede, sem cache: o livro sai da lista", 1, false, false, 0, Mostra::Nada, true, false},
      {"erro do servidor não remove", 3, true, false, 0, Mostra::Nada, false, false, true},
  };
  for (const Caso& c : casos) {
    monta(c, "Livro", R"({"type": "CapaDeTeste", "Anima": "Anima", "id": )" + std::to_string(c.livro) + "}");
    confere(c, "Livro");
    if (c.mostra == Mostra::Servidor) {
      EXPECT_FALSE(w_->find("Carregando")->active_self()) << c.nome;
    }
  }
}

}  // namespace

namespace {

TEST_F(Capas, SoUmIdDecimalNomeiaUmArquivoDoCache) {
  w_.reset();
  w_ = apoio::mundo(*school_);
  platform::Picture p{2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 10)};
  const core::Tela tela(&w_->engine());
  std::filesystem::create_directories(w_->data_dir() + "/capa..");
  for (const char* id : {"../fora", "1/2", "", "7a"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(content::grava_capa(tela, id, p));
    EXPECT_FALSE(content::tem_capa_local(tela, id));
  }
  EXPECT_FALSE(std::filesystem::exists(w_->data_dir() + "/capa../fora.jpg"));
  EXPECT_TRUE(content::grava_capa(tela, "12", p));
  EXPECT_TRUE(content::tem_capa_local(tela, "12"));
}

}  // namespace
