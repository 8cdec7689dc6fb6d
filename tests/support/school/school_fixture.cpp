#include "school/school_fixture.h"

#include <fstream>
#include <stdexcept>

#include "school-server/faults.h"
#include "school-server/passwords.h"
#include "school/school_media.h"

namespace school_fixture {

namespace fs = std::filesystem;

namespace {

// An output stream does not make missing folders, so they are made first. The default mode
// replaces the file; add_user() passes app to keep the accounts already there.
void write_text(const fs::path& path, const std::string& text, std::ios::openmode mode = std::ios::trunc) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | mode) << text;
}

// Copies rather than links, so a test that edits its school's files leaves the pool's originals as
// they were for the next fixture.
void place(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// One line of users.txt: user, password hash and payload, parted by tabs. The closing newline
// matters, because add_user() appends the next account straight after it.
std::string user_line(const std::string& user, const std::string& password, const std::string& payload) {
  return user + "\t" + school_server::hash_password(password, school_server::HashCost::Minimal) + "\t" + payload + "\n";
}

void write_content(const fs::path& dir, const detail::MediaPool& media) {
  write_text(dir / "select-key.txt", std::string(kSelectKey) + "\n");
  std::string users;
  for (const Account& a : {kCoordenador, kProfessor, kAluno}) users += user_line(a.user, a.password, a.payload);
  write_text(dir / "users.txt", users);
  write_text(dir / "books.txt",
             "1|Inglês 1|1|Inglês|Básico|1|S|ING01|3\n"
             "2|Inglês 2|2|Inglês|Básico|1|S|ING02|2\n"
             "3|Espanhol 1|3|Espanhol|Básico|1|S|ESP01|1\n");
  write_text(dir / "caminhos.txt", "/mnt/sdcard,/sdcard\n");
  write_text(dir / "modulov.txt", "{video}/restrita/orlan/pedagogico/conteudo_digital_orlan/mp4_zip/modulov1.zip\n\n\n");
  place(media.jpg, dir / "covers/capa1.jpg");
  place(media.jpg, dir / "covers/capa2.jpg");
  const fs::path audio = dir / "audio";
  place(media.ogg, audio / "modulo1/Lição 1/Faixa 01.ogg");
  place(media.mp3, audio / "modulo1/Lição 1/Faixa 02.mp3");
  place(media.ogg, audio / "modulo1/Lição 2/Faixa 01.ogg");
  place(media.ogg, audio / "modulo1p/Prova 1/Faixa 01.ogg");
  place(media.ogg, audio / "modulo2/Lição 1/Faixa 01.ogg");
  place(media.mp3, audio / "modulo3/Lição 1/Faixa 01.mp3");
  place(media.mp4, dir / "video/modulov1/Apresentação.mp4");
  for (const char* video : {"Boas-vindas.mp4", "Módulo 1/Aula 1.mp4", "Módulo 1/Aula 2.mp4",
                            "Módulo 1/Extras/Extra 1.mp4", "Módulo 2/Aula 3.mp4"})
    place(media.mp4, dir / "mp4_zip/ingles1" / video);
  // ca.pem is the file ca_file() gives to clients, so it has to come from the same pool folder as
  // the server certificate it vouches for.
  for (const char* file : {"ca.pem", "ca.key", "server.pem", "server.key"})
    place(media.tls_folder / file, dir / "tls" / file);
}

}  // namespace

// Members go in reverse order: the server is destroyed before the temporary folder it reads from.
// Keep dir first.
struct SchoolFixture::State {
  test_support::TempFolder dir;
  std::string content;
  bool playable = false;
  std::unique_ptr<school_server::SchoolServer> server;
};

SchoolFixture::SchoolFixture() : state_(std::make_unique<State>()) {
  const detail::MediaPool& media = detail::media_pool();
  state_->content = state_->dir.file("school");
  state_->playable = media.playable;
  write_content(state_->content, media);
  school_server::ServerOptions options;
  options.content = state_->content;
  // Port 0 lets the system pick a free port, so several fixtures can run side by side;
  // https_port() and http_port() give the real numbers after start().
  options.https_port = 0;
  options.http_port = 0;
  options.quiet = true;
  state_->server = std::make_unique<school_server::SchoolServer>(options);
  std::string error;
  // After a throw here the destructor does not run, but state_ is already built and still removes
  // the folder.
  if (!state_->server->start(&error)) throw std::runtime_error("school fixture: server did not start: " + error);
}

SchoolFixture::~SchoolFixture() {
  if (state_->server) state_->server->stop();
}

const std::string& SchoolFixture::content() const { return state_->content; }
std::string SchoolFixture::ca_file() const { return state_->content + "/tls/ca.pem"; }
school_server::SchoolServer& SchoolFixture::server() { return *state_->server; }
int SchoolFixture::https_port() const { return state_->server->https_port(); }
int SchoolFixture::http_port() const { return state_->server->http_port(); }
bool SchoolFixture::media_playable() const { return state_->playable; }

std::string SchoolFixture::https(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(https_port()) + path;
}

std::string SchoolFixture::http(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(http_port()) + path;
}

test_support::TestWorld::Config SchoolFixture::world_config(test_support::TestWorld::Config base) const {
  base.ca_file = ca_file();
  return base;
}

void SchoolFixture::point(test_support::TestWorld& world) const {
  core::Ajustes& s = world.ajustes();
  s.production_server = {"127.0.0.1", https_port()};
  s.video_server = {"127.0.0.1", http_port()};
  s.probe_address = https("/probe");
  s.select_key = kSelectKey;
  // use_ca_file() replaces the world's HTTP client, so it is left out when the world already has
  // this CA, as one made from world_config() does.
  if (world.settings().ca_file != ca_file()) world.use_ca_file(ca_file());
}

void SchoolFixture::add_user(const std::string& user, const std::string& password, const std::string& payload) {
  write_text(fs::path(state_->content) / "users.txt", user_line(user, password, payload), std::ios::app);
}

// The description is parsed before the server is touched: a bad one throws and leaves the faults
// already set in force.
void SchoolFixture::set_fault(const std::string& description) {
  std::string error;
  auto fault = school_server::parse_route_fault(description, &error);
  if (!fault) throw std::invalid_argument("school fixture: bad fault " + description + ": " + error);
  state_->server->faults().set(*fault);
}

void SchoolFixture::clear_faults() { state_->server->faults().clear(); }

}  // namespace school_fixture
