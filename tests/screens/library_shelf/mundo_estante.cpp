/*
 * Builds and tears down the world each shelf test runs in, and turns short calls into files on
 * disk or readings of the scene. SetUp creates the TestWorld that every other method reaches
 * through `w_`, so none of them may run before it or after TearDown. The folder and file helpers
 * write below raiz(), the path SetUp also stores as "CaminhoEscolhido"; covers go to the data
 * folder instead. The remaining helpers look objects up anew at each call, so they tell the state
 * of that moment.
 */
#include "screens/library_shelf/mundo_estante.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/estado.h"
#include "platform/io/picture_codec.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/input.h"
#include "platform/widgets/label.h"
#include "platform/widgets/widget.h"
#include "service/senha_adm.h"

namespace estante_teste {

namespace {

// Binding to port 0 lets the system pick a free port, getsockname reads which one, and closing the
// socket leaves nobody listening there.
int porta_fechada() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

}  // namespace

void MundoEstante::SetUp() {
  reset_static_state();
  service::define_custo_hash(service::CustoHash::Minimo);
  w_ = std::make_unique<test_support::TestWorld>();
  int porta = porta_fechada();
  w_->ajustes().production_server = {"127.0.0.1", porta};
  w_->ajustes().probe_address = "https://127.0.0.1:" + std::to_string(porta) + "/probe";
  std::filesystem::create_directories(raiz());
  w_->prefs().set_string("CaminhoEscolhido", raiz());
}

// The world is destroyed before the reset, so whatever its destruction leaves in static state is
// cleared too.
void MundoEstante::TearDown() {
  w_.reset();
  reset_static_state();
}

std::string MundoEstante::raiz() const { return w_->root() + "/conteudo/"; }

void MundoEstante::pasta(const std::string& relativa) { std::filesystem::create_directories(raiz() + relativa); }

void MundoEstante::arquivo(const std::string& relativo) {
  std::filesystem::path p = raiz() + relativo;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

void MundoEstante::capa_em_cache(const std::string& id) {
  platform::Picture capa{4, 6, std::vector<std::uint8_t>(4 * 6 * 4, 200)};
  std::vector<std::uint8_t> png = platform::encode_png(capa);
  std::ofstream(w_->data_dir() + "/capa" + id + ".jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

bool MundoEstante::toca(platform::Object* o) { return w_->tap(o); }

bool MundoEstante::ativo(const std::string& nome) {
  platform::Object* o = w_->find(nome);
  return o && o->active_in_hierarchy();
}

std::string MundoEstante::rotulo(const std::string& nome) {
  platform::Object* o = w_->find(nome);
  // The fallback text keeps a missing object or label distinct from a label whose text is empty.
  auto* l = o ? o->get_in_children<platform::Label>() : nullptr;
  return l ? l->text() : "<sem rótulo>";
}

std::vector<std::string> MundoEstante::mensagens() {
  std::vector<std::string> textos;
  w_->engine().visit_loaded([&](platform::Object& o) {
    if (o.name() != "BoxMsg" || o.destroying() || !o.active_in_hierarchy()) return;
    if (platform::Object* t = o.child("TxtMsg"))
      if (auto* l = t->get<platform::Label>()) textos.push_back(l->text());
  });
  return textos;
}

}  // namespace estante_teste
