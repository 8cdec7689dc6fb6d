/*
 * Builds the bodies of the web service's answers as plain strings: an HTML page around a payload,
 * and a braced book list. Each takes a switch that leaves out the one mark a client looks for,
 * which the route handlers set from the active fault.
 */
#include "school-server/pages.h"

namespace school_server {

std::string label_page(std::string_view payload, Marker marker) {
  // The form action never echoes the query: the login query carries the password.
  std::string id = marker == Marker::Label1 ? "Label1" : "Resultado";
  std::string page =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
      "<head><title></title></head>\r\n"
      "<body>\r\n"
      "    <form method=\"post\" action=\"./executa.aspx\" id=\"form1\">\r\n"
      "    <div>\r\n"
      "        <span id=\"" +
      id + "\">";
  page += payload;
  page +=
      "</span>\r\n"
      "    </div>\r\n"
      "    </form>\r\n"
      "</body>\r\n"
      "</html>\r\n";
  return page;
}

std::string book_list_answer(std::string_view records, Braces braces) {
  // Records "a,b" come back as "a,b" here, and as "{a,b}" otherwise.
  if (braces == Braces::Missing) return std::string(records);
  std::string answer = "{";
  answer += records;
  answer += "}";
  return answer;
}

}  // namespace school_server
