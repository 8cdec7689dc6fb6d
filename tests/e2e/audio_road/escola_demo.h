#pragma once
// The demo school for the audio road: the content that scripts/demo-content makes (six books,
// spoken tracks, covers, the demo accounts), made once per process in a temporary folder and
// served by the stand-in school server on free loopback ports.

#include <memory>
#include <string>

#include "school-server/server.h"
#include "world/test_world.h"

namespace estrada {

class EscolaDemo {
 public:
  // Makes the content and starts the server; ok() says whether both worked, erro() why not.
  EscolaDemo();
  ~EscolaDemo();

  bool ok() const { return server_ != nullptr; }
  const std::string& erro() const { return erro_; }
  std::string conteudo() const;
  std::string ca() const;
  std::string chave() const;  // the select access key
  int https_port() const { return server_->https_port(); }
  int http_port() const { return server_->http_port(); }
  std::string https(const std::string& caminho) const;
  // Points a world at this school (servers, probe, select key, CA).
  void aponta(test_support::TestWorld& w) const;

 private:
  test_support::TempFolder pasta_;
  std::unique_ptr<school_server::SchoolServer> server_;
  std::string erro_;
};

inline constexpr const char* kCoordenador = "coordenador";
inline constexpr const char* kSenhaCoordenador = "demo-coord";

}  // namespace estrada
