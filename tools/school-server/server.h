#pragma once
// The stand-in school server: the production server's web service and content files over
// HTTPS, and the video download server over plain HTTP, both from one content folder.
//
//   SchoolServer server(options);
//   if (!server.start(&error)) ...;
//   curl https://127.0.0.1:<server.https_port()>/zelvoorlannew/ws/executa.aspx?comando=pegaVersao
//   server.faults().set(...);   // or POST /__control/fault with --control
//   server.stop();              // also done by the destructor

#include <memory>
#include <string>

#include "school-server/fault_table.h"
#include "school-server/options.h"
#include "school-server/traffic.h"

namespace school_server {

class SchoolServer {
 public:
  explicit SchoolServer(ServerOptions options);
  ~SchoolServer();
  SchoolServer(const SchoolServer&) = delete;
  SchoolServer& operator=(const SchoolServer&) = delete;

  // Loads the certificate and the select key, binds both ports and starts serving on threads
  // of its own. On failure says why in *error and serves nothing.
  bool start(std::string* error);
  // Ends every transfer, stalled ones included, and waits for the threads. Safe to repeat.
  void stop();

  int https_port() const;
  int http_port() const;
  // "school-server: listening https://127.0.0.1:8443 http://127.0.0.1:8080"
  std::string listening_line() const;
  // The video server's base address, as modulov.txt's "{video}" becomes.
  std::string video_base() const;

  FaultTable& faults();
  // Body bytes sent so far, by route.
  Traffic& traffic();

 private:
  bool listen(std::string* error);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace school_server
