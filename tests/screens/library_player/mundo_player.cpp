/*
 * Gives each test a fresh world with its own content root and sound output, and restores the
 * shared state afterwards. SetUp clears the statics and installs the suite's output before it
 * builds the world; TearDown takes these steps back in reverse. Tones are encoded by ffmpeg on
 * first use, kept for the process and copied into the content root of the test that asks. The
 * helpers that go through w() or raiz() work only between SetUp and TearDown.
 */
#include "screens/library_player/mundo_player.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/estado.h"
#include "library/telaPlay.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/label.h"

namespace player_teste {

namespace fs = std::filesystem;

namespace {

// The tones, made once per process in a folder that goes away at exit.
struct Tons {
  // Must stay the first member: the initialisers of ogg and mp3 call it, and members are
  // initialised in declaration order.
  test_support::TempFolder pasta;
  fs::path ogg = pasta.file("tom.ogg"), mp3 = pasta.file("tom.mp3");
  Tons() {
    const std::string tom = "ffmpeg -nostdin -y -loglevel error -f lavfi -i sine=frequency=440:duration=4 ";
    if (std::system((tom + "-c:a libvorbis '" + ogg.string() + "' 2>/dev/null").c_str()) != 0 ||
        std::system((tom + "-c:a libmp3lame -b:a 32k '" + mp3.string() + "' 2>/dev/null").c_str()) != 0)
      ADD_FAILURE() << "ffmpeg could not make the test tones";
  }
};

// Built on the first call, so a process whose tests need no tone never runs ffmpeg.
const Tons& tons() {
  static Tons t;
  return t;
}

std::map<std::string, fs::path>& geradas() {
  static std::map<std::string, fs::path> g;
  return g;
}

}  // namespace

std::string MundoPlayer::pasta_do_processo() { return tons().pasta.path(); }

void MundoPlayer::faixa_de(const std::string& relativo, const std::string& lavfi) {
  // For a new source, operator[] inserts an empty path at once, so size() below already counts it:
  // the first file is gerada1.ogg. The reference stays valid because a map does not move its
  // entries.
  fs::path& gerada = geradas()[lavfi];
  if (gerada.empty()) {
    fs::path p = tons().pasta.file("gerada" + std::to_string(geradas().size()) + ".ogg");
    const std::string cmd = "ffmpeg -nostdin -y -loglevel error -f lavfi -i '" + lavfi + "' -c:a libvorbis -q:a 6 '" +
                            p.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "ffmpeg could not make " << lavfi;
    gerada = p;
  }
  fs::path p = raiz() + relativo;
  fs::create_directories(p.parent_path());
  fs::copy_file(gerada, p, fs::copy_options::overwrite_existing);
}

void MundoPlayer::SetUp() {
  reset_static_state();
  anterior_ = platform::media::default_output();
  platform::media::set_default_output(saida_);
  w_ = std::make_unique<test_support::TestWorld>(config_);
  fs::create_directories(raiz());
  w_->prefs().set_string("CaminhoEscolhido", raiz());
}

void MundoPlayer::TearDown() {
  // The world goes first, while the suite's output is still the default.
  w_.reset();
  platform::media::set_default_output(anterior_);
  reset_static_state();
}

std::string MundoPlayer::raiz() const { return w_->root() + "/conteudo/"; }

void MundoPlayer::pasta(const std::string& relativa) { fs::create_directories(raiz() + relativa); }

void MundoPlayer::arquivo(const std::string& relativo, const std::string& conteudo) {
  fs::path p = raiz() + relativo;
  fs::create_directories(p.parent_path());
  std::ofstream(p) << conteudo;
}

void MundoPlayer::faixa(const std::string& relativo) {
  fs::path p = raiz() + relativo;
  fs::create_directories(p.parent_path());
  // The comparison is case-sensitive: a name ending in .OGG would get mp3 bytes.
  fs::copy_file(p.extension() == ".ogg" ? tons().ogg : tons().mp3, p, fs::copy_options::overwrite_existing);
}

void MundoPlayer::lista_para_o_player(const std::string& nomes_sons, int clicado) {
  auto& p = w().prefs();
  p.set_integer("livroClicado", 7);
  p.set_string("nomeLivro", "Inglês 7");
  p.set_string("licaoClicada", "Lição 1");
  p.set_string("caminhoAudio", raiz() + "modulo7");
  p.set_string("caminhoSom", raiz() + "modulo7/Lição 1");
  p.set_string("nomeSons", nomes_sons);
  p.set_integer("audioClicado", clicado);
  p.set_string("prova", "licao");
}

bool MundoPlayer::ate(const std::function<bool()>& condicao, double segundos) {
  return w().run_real_time_until(condicao, segundos);
}

void MundoPlayer::quadros(int quantos) { w().run_real_frames(quantos); }

bool MundoPlayer::ativo(const std::string& nome) {
  platform::Object* o = w().find(nome);
  // A missing object counts as inactive, so a false result does not prove that the object exists.
  return o && o->active_in_hierarchy();
}

std::string MundoPlayer::rotulo(const std::string& nome) {
  platform::Object* o = w().find(nome);
  auto* l = o ? o->get_in_children<platform::Label>() : nullptr;
  // The marker differs from an empty text, so a check for "" cannot pass on a missing label.
  return l ? l->text() : "<sem rotulo>";
}

std::vector<std::string> MundoPlayer::mensagens() {
  std::vector<std::string> textos;
  w().engine().visit_loaded([&](platform::Object& o) {
    // A closed message may linger while it is being destroyed and must not count as shown.
    if (o.name() == "TxtMsg" && o.active_in_hierarchy() && !o.destroying())
      if (auto* l = o.get<platform::Label>()) textos.push_back(l->text());
  });
  return textos;
}

telaPlay* MundoPlayer::player() { return w().engine().find_component<telaPlay>(); }

}  // namespace player_teste
