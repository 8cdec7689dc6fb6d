/*
 * Holds the steps the route handlers share. A handler calls begin_turn() first, returns at once if
 * the turn is answered, and otherwise passes the same turn to send(), so that the body delivery
 * sees the fault too.
 */
#include <charconv>

#include "school-server/routes.h"

namespace school_server {

Turn begin_turn(Context& context, Route route, httplib::Response& response) {
  Turn turn{route, context.faults.find(route), false};
  if (!turn.fault) return turn;
  // sleep_for() returns false when the wait was cut short by the server stopping. A delay that ran
  // its full time falls through unanswered, and the handler goes on as usual.
  if (turn.fault->kind == FaultKind::Delay &&
      !context.faults.sleep_for(std::chrono::milliseconds(turn.fault->arg))) {
    send_text(response, 503, "o servidor está parando");
    turn.answered = true;
  } else if (turn.fault->kind == FaultKind::Status) {
    int status = static_cast<int>(turn.fault->arg);
    send_text(response, status, "erro " + std::to_string(status));
    turn.answered = true;
  }
  return turn;
}

bool has_fault(const Turn& turn, FaultKind kind) { return turn.fault && turn.fault->kind == kind; }

void send(Context& context, const Turn& turn, httplib::Response& response, Body body,
          const std::string& content_type, bool chunked) {
  // The status stays unset: the server library makes it 206 for a range request.
  send_body(response, std::move(body), content_type,
            Delivery{turn.route, turn.fault, context.faults, context.traffic, chunked});
}

void send_text(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text + "\n", "text/plain; charset=utf-8");
}

std::optional<int> book_id(const std::string& text) {
  // "0" is an id but "07" is not, so each book has a single spelling.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  int id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // "12a" stops before the end, "99999999999" overflows int and "-3" is negative: all give
  // nothing.
  if (ec != std::errc() || end != text.data() + text.size() || id < 0) return std::nullopt;
  return id;
}

bool is_loopback(const std::string& address) {
  return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

void add_probe_route(httplib::Server& server, Context& context) {
  server.Get("/probe", [&context](const httplib::Request&, httplib::Response& response) {
    Turn turn = begin_turn(context, Route::Probe, response);
    if (turn.answered) return;
    send(context, turn, response, Body::text("ok\n"), "text/plain; charset=utf-8");
  });
}

}  // namespace school_server
