#pragma once
// The answer shapes of the school's web service.

#include <string>
#include <string_view>

namespace school_server {

enum class Marker { Label1, Missing };

// The HTML page of the login and content-version requests: the payload is the text of the
// element whose id is "Label1". With Marker::Missing the element carries another id.
std::string label_page(std::string_view payload, Marker marker = Marker::Label1);

enum class Braces { Present, Missing };

// The book-list answer: the records between "{" and "}".
std::string book_list_answer(std::string_view records, Braces braces = Braces::Present);

// The exact query of the book-list request, decoded.
constexpr std::string_view kBookListSelect =
    "select * from livros where versao_audio > 0 order by sequencia";

}  // namespace school_server
