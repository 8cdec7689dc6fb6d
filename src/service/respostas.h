#pragma once
// Taking the web service's answers apart. The login and content-version answers are HTML pages
// whose payload is the text of the element with the id "Label1"; the book list sits between
// the first "{" and the next "}" of its answer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// The "Label1" payload: the text after the marker `Label1">` up to the next "<". Nothing when
// the page has no marker (an answer that is not the web service's page).
std::optional<std::string> extrai_payload(std::string_view pagina);
// The same payload reached as the catalogue reads it: every double quote removed first, then
// the text after "Label1>" up to the next "<".
std::optional<std::string> extrai_payload_sem_aspas(std::string_view pagina);

// The book list between the first "{" and the next "}" (or the end of the answer). Nothing when
// the answer has no "{": such an answer is treated like a failed request.
std::optional<std::string> extrai_lista_livros(std::string_view resposta);

// A login payload taken apart: "0" (refused) or fields joined by "*".
struct RespostaLogin {
  std::string payload;
  std::string tipo;    // field 1 when the payload has 4 or more characters, else ""
  std::string livros;  // field 4, "" when the payload has fewer fields
};
RespostaLogin analisa_login(std::string payload);

// Whether the main login accepts the answer: a payload of 3 or more characters, both typed
// values present, and a user type other than "N" (students).
bool login_aceito(const RespostaLogin& resposta, std::string_view usuario, std::string_view senha);

}  // namespace service
