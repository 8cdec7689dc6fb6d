#pragma once
// Every address the player asks the school's servers for. The production server comes from the
// settings (HTTPS, host and port); all of its paths sit below "/zelvoorlannew/".
//
// The login address carries the user's password in its query: it is built only to be handed to
// the HTTP client, and it never reaches the log (the client logs addresses without the query).
// The book-list address carries the select access key the same way.

#include <string>
#include <string_view>

namespace core {
struct Ajustes;
}

namespace service {

// "https://host:port", the base of every web service and content address.
std::string producao(const core::Ajustes& settings);

// Web service requests.
// (The content-version address is core::url_versao(), which start-up uses as well.)
std::string url_login(const core::Ajustes& settings, std::string_view usuario, std::string_view senha);
std::string url_lista_livros(const core::Ajustes& settings);

// Content files of the production server.
std::string url_capa(const core::Ajustes& settings);          // + id + ".jpg"
std::string url_capa(const core::Ajustes& settings, int id);
std::string url_audio(const core::Ajustes& settings);         // + id + ".zip"
std::string url_audio(const core::Ajustes& settings, int id);
std::string url_caminhos(const core::Ajustes& settings);
std::string url_modulov(const core::Ajustes& settings);

// The video download server's base of video archive addresses (plain HTTP).
std::string url_video(const core::Ajustes& settings);

// The query of the book-list request, the access key at its end.
std::string consulta_livros(std::string_view chave);

// A value made safe for a query: every byte but letters, digits and "-._~" becomes "%XX", so
// "&", "#", "+", spaces and accented letters (UTF-8 bytes) reach the server as typed.
std::string codifica_valor(std::string_view valor);

}  // namespace service
