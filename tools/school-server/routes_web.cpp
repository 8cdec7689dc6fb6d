// The school's web service: executa.aspx answers the content-version and login requests with a
// page whose "Label1" element holds the payload; api.aspx answers the book-list query.

#include "school-server/pages.h"
#include "school-server/passwords.h"
#include "school-server/routes.h"

namespace school_server {
namespace {

const std::string kHtml = "text/html; charset=utf-8";

Marker marker_of(const Turn& turn) {
  return has_fault(turn, FaultKind::NoLabel) ? Marker::Missing : Marker::Label1;
}

void answer_version(Context& context, httplib::Response& response) {
  Turn turn = begin_turn(context, Route::Version, response);
  if (turn.answered) return;
  std::string page = label_page(context.content.version_list(), marker_of(turn));
  send(context, turn, response, Body::text(std::move(page)), kHtml);
}

// An unknown user and a wrong password get the same "0"; the password is never logged.
void answer_login(Context& context, const httplib::Request& request, httplib::Response& response) {
  Turn turn = begin_turn(context, Route::Login, response);
  if (turn.answered) return;
  std::string payload = context.content.login_payload(request.get_param_value("usuario"),
                                                      request.get_param_value("senha"));
  send(context, turn, response, Body::text(label_page(payload, marker_of(turn))), kHtml);
}

// The query is matched, never run: only the one select the player sends is known.
void answer_books(Context& context, const httplib::Request& request, httplib::Response& response) {
  Turn turn = begin_turn(context, Route::Books, response);
  if (turn.answered) return;
  if (!same_secret(request.get_param_value("chave"), context.select_key)) {
    send_text(response, 403, "chave de acesso inválida");
    return;
  }
  if (request.get_param_value("comando") != "select" ||
      request.get_param_value("select") != kBookListSelect ||
      request.get_param_value("campo") != "NOME_LIVRO") {
    send_text(response, 400, "consulta não reconhecida");
    return;
  }
  Braces braces = has_fault(turn, FaultKind::NoBrace) ? Braces::Missing : Braces::Present;
  std::string answer = book_list_answer(context.content.book_list(), braces);
  send(context, turn, response, Body::text(std::move(answer)), "text/plain; charset=utf-8");
}

}  // namespace

void add_web_routes(httplib::Server& server, Context& context) {
  server.Get(R"(/zelvoorlannew/ws/executa\.aspx)",
             [&context](const httplib::Request& request, httplib::Response& response) {
               std::string command = request.get_param_value("comando");
               if (command == "pegaVersao") return answer_version(context, response);
               if (command == "login") return answer_login(context, request, response);
               send_text(response, 400, "comando desconhecido");
             });
  server.Get(R"(/zelvoorlannew/ws/api\.aspx)",
             [&context](const httplib::Request& request, httplib::Response& response) {
               answer_books(context, request, response);
             });
}

}  // namespace school_server
