/*
 * Runs a script that fills a temporary folder with demo content, then serves that folder from a
 * school server inside the test process. The constructor does both in that order and leaves the
 * reason for a failure in erro_. The accessors build on the resulting files and ports, and aponta
 * passes them to a test world.
 */
#include "e2e/audio_road/escola_demo.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace estrada {

namespace {

std::string le(const std::string& arquivo) {
  std::ifstream in(arquivo);
  std::stringstream texto;
  texto << in.rdbuf();
  return texto.str();
}

}  // namespace

EscolaDemo::EscolaDemo() {
  const std::string registro = pasta_.file("demo.log");
  const std::string comando = "SCHOOL_SERVER='" + std::string(ESTANTE_BIN_DIR) + "/school-server' DEMO_PACKAGED_DIR='" +
                              pasta_.file("packaged") + "' '" + ESTANTE_SOURCE_DIR + "/scripts/demo-content' '" +
                              conteudo() + "' > '" + registro + "' 2>&1";
  // The script's output goes to the log, so a nonzero exit can be reported with its text.
  if (std::system(comando.c_str()) != 0) {
    erro_ = "scripts/demo-content failed: " + le(registro);
    return;
  }
  school_server::ServerOptions opcoes;
  opcoes.content = conteudo();
  // Port 0 asks the system for a free port, so addresses are built from https_port() and
  // http_port().
  opcoes.https_port = 0;
  opcoes.http_port = 0;
  opcoes.quiet = true;
  auto server = std::make_unique<school_server::SchoolServer>(opcoes);
  // On failure server_ stays null, so the destructor has nothing to stop.
  if (!server->start(&erro_)) return;
  server_ = std::move(server);
}

EscolaDemo::~EscolaDemo() {
  if (server_) server_->stop();
}

std::string EscolaDemo::conteudo() const { return pasta_.file("content"); }

std::string EscolaDemo::ca() const { return conteudo() + "/tls/ca.pem"; }

std::string EscolaDemo::chave() const {
  // Trailing line endings are dropped: "abc\r\n" gives "abc"; an unreadable file gives an empty
  // key.
  std::string chave = le(conteudo() + "/select-key.txt");
  while (!chave.empty() && (chave.back() == '\n' || chave.back() == '\r')) chave.pop_back();
  return chave;
}

std::string EscolaDemo::https(const std::string& caminho) const {
  return "https://127.0.0.1:" + std::to_string(https_port()) + caminho;
}

void EscolaDemo::aponta(test_support::TestWorld& w) const {
  core::Ajustes& s = w.ajustes();
  s.production_server = {"127.0.0.1", https_port()};
  s.video_server = {"127.0.0.1", http_port()};
  s.probe_address = https("/probe");
  s.select_key = chave();
  w.use_ca_file(ca());
}

}  // namespace estrada
