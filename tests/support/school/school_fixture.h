#pragma once
// A tiny school for screen and end-to-end tests: a content folder in a fresh temporary folder
// and the stand-in school server (tools/school-server) started in-process on free loopback ports,
// with its own certificate authority. A TestWorld pointed at it talks to it over real TLS.
//
//   school_fixture::SchoolFixture school;                 // throws when it cannot start
//   test_support::TestWorld w(school.world_config());     // trusts the school's CA
//   school.point(w);                                      // servers, probe, CA, select key
//   w.load("telaLogin");
//   school.set_fault("login:status:500");                 // faults on demand (README)
//
// What it holds (tools/school-server/README.md describes the format):
//   accounts   kCoordenador coordenador / demo-coord, type "O", books 1-2-3
//              kProfessor   professor / demo-prof,    type "P", books 1-2
//              kAluno       aluno / demo-aluno,       type "N", books 1
//              add_user() appends more (the server reads users.txt at every request)
//   books      1 "Inglês 1" (audio version 3): "Lição 1" (Faixa 01.ogg, Faixa 02.mp3),
//                 "Lição 2" (Faixa 01.ogg); exams "Prova 1" (Faixa 01.ogg); cover; video
//                 archive modulov1.zip (Apresentação.mp4) and the single videos of
//                 assets/packaged/1.json below mp4_zip/ingles1/
//              2 "Inglês 2" (version 2): "Lição 1" (Faixa 01.ogg); cover
//              3 "Espanhol 1" (version 1): "Lição 1" (Faixa 01.mp3); no cover
//   caminhos.txt "/mnt/sdcard,/sdcard"; modulov.txt: line 0 book 1's video archive
// Tracks are real one-second sine tones (ogg and mp3), the videos a one-second 160 x 120 mp4 and
// the covers small JPEGs, made once per process with ffmpeg; without ffmpeg they are stand-in
// bytes and media_playable() is false.
//
// The first fixture of a process takes about half a second (it makes the media and the
// certificate, which later fixtures of the process copy); a suite may keep one fixture for all
// its tests (SetUpTestSuite) and clear_faults() in SetUp. Every fixture has its own content
// folder, so add_user() and edits of its files stay with it.

#include <memory>
#include <string>

#include "school-server/server.h"
#include "world/test_world.h"

namespace school_fixture {

struct Account {
  const char* user;
  const char* password;
  const char* payload;  // what the login answers: fields joined by "*", field 1 the type
};

inline constexpr Account kCoordenador{"coordenador", "demo-coord",
                                      "201*O*Coordenação Teste*Escola Teste*1-2-3*coord@escola.teste"};
inline constexpr Account kProfessor{"professor", "demo-prof",
                                    "202*P*Professora Teste*Escola Teste*1-2*prof@escola.teste"};
inline constexpr Account kAluno{"aluno", "demo-aluno", "203*N*Aluno Teste*Escola Teste*1*aluno@escola.teste"};

// The school's select access key (50 letters and digits); point() puts it in the settings.
inline constexpr const char* kSelectKey = "Tst9Key8Sel7Chv6Abc5Def4Ghi3Jkl2Mno1Pqr0StuVwxYzAb";

class SchoolFixture {
 public:
  SchoolFixture();
  ~SchoolFixture();
  SchoolFixture(const SchoolFixture&) = delete;
  SchoolFixture& operator=(const SchoolFixture&) = delete;

  const std::string& content() const;  // the content folder
  std::string ca_file() const;         // the CA the clients trust
  school_server::SchoolServer& server();
  int https_port() const;
  int http_port() const;
  // "https://127.0.0.1:PORT" + path, and the plain-HTTP (video) server's.
  std::string https(const std::string& path) const;
  std::string http(const std::string& path) const;
  bool media_playable() const;

  // A TestWorld configuration (base's other members kept) whose HTTP client trusts the CA.
  test_support::TestWorld::Config world_config(test_support::TestWorld::Config base = {}) const;
  // Points the world at this school: production_server, video_server, probe_address,
  // select_key and ca_file (with an HTTP client that trusts it). Call it before loading.
  void point(test_support::TestWorld& world) const;

  // Adds an account; its password is kept hashed, as the server expects.
  void add_user(const std::string& user, const std::string& password, const std::string& payload);

  // A fault on one route, "ROUTE:KIND[:ARG]" as the server's --fault takes it; throws on a bad
  // description. clear_faults() removes all of them.
  void set_fault(const std::string& description);
  void clear_faults();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace school_fixture
