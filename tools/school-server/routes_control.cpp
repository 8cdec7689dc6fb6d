// The control requests that set and clear faults while the server runs. They are answered to
// loopback clients only, whatever address the server is bound to.

#include "school-server/routes.h"

namespace school_server {
namespace {

void set_fault(Context& context, const httplib::Request& request, httplib::Response& response) {
  std::string spec = request.get_param_value("route");
  spec += ':';
  spec += request.get_param_value("kind");
  if (request.has_param("arg")) {
    spec += ':';
    spec += request.get_param_value("arg");
  }
  std::string error;
  auto fault = parse_route_fault(spec, &error);
  if (!fault) return send_text(response, 400, error);
  context.faults.set(*fault);
  send_text(response, 200, describe(*fault));
}

void clear_faults(Context& context, const httplib::Request& request, httplib::Response& response) {
  if (!request.has_param("route")) {
    context.faults.clear();
    return send_text(response, 200, "cleared");
  }
  auto route = route_from_name(request.get_param_value("route"));
  if (!route) return send_text(response, 400, "unknown route");
  context.faults.clear(*route);
  send_text(response, 200, "cleared");
}

void list_faults(Context& context, httplib::Response& response) {
  std::string text;
  for (const auto& fault : context.faults.list()) text += describe(fault) + "\n";
  response.set_content(text, "text/plain; charset=utf-8");
}

}  // namespace

// Control requests are taken before routing, so that a POST needs no body and no length.
void add_control_routes(httplib::Server& server, Context& context) {
  using Outcome = httplib::Server::HandlerResponse;
  server.set_pre_routing_handler(
      [&context](const httplib::Request& request, httplib::Response& response) {
        const std::string& path = request.path;
        if (path.rfind("/__control/", 0) != 0) return Outcome::Unhandled;
        if (!is_loopback(request.remote_addr))
          send_text(response, 403, "controle só pelo próprio computador");
        else if (request.method == "POST" && path == "/__control/fault")
          set_fault(context, request, response);
        else if (request.method == "POST" && path == "/__control/clear")
          clear_faults(context, request, response);
        else if (request.method == "GET" && path == "/__control/faults")
          list_faults(context, response);
        else
          send_text(response, 404, "pedido de controle desconhecido");
        return Outcome::Handled;
      });
}

}  // namespace school_server
