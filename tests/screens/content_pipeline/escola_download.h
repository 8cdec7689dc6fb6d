#pragma once
// What the download screen's tests share: a small school of its own (books 3 and 7, book 3 with
// exams, book 7 large enough to outgrow a tiny disk) served by the stand-in server over TLS,
// with a count of the archive requests it answered; a host design of the download screen and
// its neighbours; and a world pointed at both.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "school-server/server.h"
#include "world/test_world.h"

namespace escola {

// Bytes of book 7's one large track: more than half of a 1 MiB disk.
inline constexpr std::size_t kBytesFaixaGrande = 600 * 1024;

class EscolaDownload {
 public:
  EscolaDownload();  // throws when the server cannot start
  ~EscolaDownload();

  school_server::SchoolServer& server() { return *server_; }
  std::string ca_file() const;
  // The book list as the web service sends it, and the server's version list.
  static std::string livros();
  static std::string versoes_servidor();
  // The server's content folder (its audio/ holds the books' folders).
  std::string conteudo() const { return pasta_.file("escola"); }
  // The archive of book `id` as the server sends it.
  std::string arquivo(int id);
  // How many times the archive of book `id` has been requested.
  int pedidos_arquivo(int id) const;
  void zera_pedidos();
  // "ROUTE:KIND[:ARG]" as the server's --fault takes it.
  void falha(const std::string& spec);
  void sem_falhas();

 private:
  test_support::TempFolder pasta_;
  std::unique_ptr<school_server::SchoolServer> server_;
  int observador_ = 0;
  struct Contagem;
  std::unique_ptr<Contagem> contagem_;
};

// The host designs: "inicioTeste" (position 0, empty), "download" (the book list with its row
// template, the main button, the status line, the busy overlay and the progress box),
// "telaSenhaLogin2" (the coordinator's confirmation), "telaLicao" and "telaVideos" (empty).
class Designs {
 public:
  Designs();
  const std::string& pasta() const { return pasta_.path(); }

 private:
  test_support::TempFolder pasta_;
};

// A world for the school, with the static state of a new launch, a content root below its
// folder (CaminhoEscolhido) and the stored lists the download screen starts from. Its designs
// come from `assets` ("" for the application's own).
std::unique_ptr<test_support::TestWorld> mundo(EscolaDownload& escola, const std::string& assets);
std::string raiz(const test_support::TestWorld& w);  // the content root, ending in "/"
// The files of the archive that are missing below the root or differ from the archive's own
// bytes; empty when every file was installed as it is.
std::vector<std::string> diferencas(const std::string& arquivo, const std::string& raiz);

}  // namespace escola
