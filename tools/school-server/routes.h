#pragma once
// The request handlers, grouped by what they serve. Internal to the server.

#include <httplib.h>

#include <optional>
#include <string>

#include "school-server/archive.h"
#include "school-server/body.h"
#include "school-server/content.h"
#include "school-server/fault_table.h"

namespace school_server {

struct Context {
  Context(ContentFolder folder, FaultTable& fault_table, Traffic& counter, std::string key)
      : content(std::move(folder)),
        archives(content.cache()),
        faults(fault_table),
        traffic(counter),
        select_key(std::move(key)) {}

  ContentFolder content;
  ArchiveCache archives;
  FaultTable& faults;
  Traffic& traffic;
  std::string select_key;
  std::string video_base;  // set once the video port is bound, before serving starts
};

// The fault of a route for one request, once its delay has passed. When `answered` is true the
// response is already complete (a status fault, or the server stopping during the delay).
struct Turn {
  Route route = Route::Probe;
  std::optional<Fault> fault;
  bool answered = false;
};
Turn begin_turn(Context& context, Route route, httplib::Response& response);

bool has_fault(const Turn& turn, FaultKind kind);

void send(Context& context, const Turn& turn, httplib::Response& response, Body body,
          const std::string& content_type, bool chunked = false);
// A short plain-text answer with the status.
void send_text(httplib::Response& response, int status, const std::string& text);

// Book ids as addresses carry them: decimal without leading zeros.
std::optional<int> book_id(const std::string& text);

// executa.aspx (version, login) and api.aspx (books).
void add_web_routes(httplib::Server& server, Context& context);
// caminhos.txt, modulov.txt, covers, book archives.
void add_content_routes(httplib::Server& server, Context& context);
// The video download server's files and archives.
void add_video_routes(httplib::Server& server, Context& context);
// The reachability probe, on both ports.
void add_probe_route(httplib::Server& server, Context& context);
// /__control/, answered to loopback clients only.
void add_control_routes(httplib::Server& server, Context& context);

bool is_loopback(const std::string& address);

}  // namespace school_server
