// Taking the web service's answers apart: the "Label1" payload, the book list, login answers
// and book records.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "service/LivrosZelvo.h"
#include "service/respostas.h"

namespace {

// The page as the web service sends it.
std::string page(const std::string& payload) {
  return "<!DOCTYPE html>\r\n<html><body>\r\n<form method=\"post\" action=\"./executa.aspx\" id=\"form1\">\r\n"
         "<div>\r\n<span id=\"Label1\">" +
         payload + "</span>\r\n</div></form></body></html>\r\n";
}

TEST(Payload, BothExtractionsAgree) {
  const std::string payloads[] = {"0", "abc", "201*O*Coordenação*Escola*1-2-3*c@e", "3,0,2,1", ""};
  for (const std::string& p : payloads) {
    EXPECT_EQ(service::extrai_payload(page(p)), p);
    EXPECT_EQ(service::extrai_payload_sem_aspas(page(p)), p);
  }
}

TEST(Payload, PagesOutsideTheUsualShape) {
  struct Case {
    std::string page;
    std::optional<std::string> want;
  } cases[] = {
      {"<span id=\"Resultado\">0</span>", std::nullopt},       // not the web service's page
      {"<h1>502 Bad Gateway</h1>", std::nullopt},
      {"<span id=\"Label1\">1*O*x", "1*O*x"},                   // no closing tag: to the end
      {"<span id=\"Label1\">a</span><b id=\"Label1\">b</b>", "a"},  // the first element wins
  };
  for (const Case& c : cases) EXPECT_EQ(service::extrai_payload(c.page), c.want) << c.page;
}

TEST(BookList, BetweenTheFirstBraceAndTheNext) {
  struct Case {
    std::string answer;
    std::optional<std::string> want;
  } cases[] = {
      {"{1|Inglês 1|x*2|Inglês 2|y*}", "1|Inglês 1|x*2|Inglês 2|y*"},
      {"lixo{a*}{b*}", "a*"},
      {"{a*b*", "a*b*"},
      {"{}", ""},
      {"1|Inglês 1|x*", std::nullopt},  // no brace: a failed request
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(service::extrai_lista_livros(c.answer), c.want) << c.answer;
}

TEST(LoginAnswer, TypeBooksAndAcceptance) {
  struct Case {
    std::string payload, usuario, senha;
    std::string tipo, livros;
    bool aceito;
  } cases[] = {
      {"0", "ana", "x", "", "", false},                    // refused by the server
      {"12", "ana", "x", "", "", false},                   // two characters
      {"abc", "ana", "x", "", "", true},                   // exactly three: accepted, no type
      {"7*N", "ana", "x", "", "", true},                   // three characters: the "N" is not read
      {"1*N*Aluno*Escola*1", "ana", "x", "N", "1", false},  // students are refused
      {"1*P*Prof*Escola*1-2*p@e", "ana", "x", "P", "1-2", true},
      {"1*O*Coord*Escola*1-2-3*c@e", "ana", "x", "O", "1-2-3", true},
      {"1*O*Coord*Escola*1-2-3*c@e", "", "x", "O", "1-2-3", false},  // an empty field
      {"1*O*Coord*Escola*1-2-3*c@e", "ana", "", "O", "1-2-3", false},
      {"abcd", "ana", "x", "", "", true},                  // no "*": no type
      {"1*P*x", "ana", "x", "P", "", true},                // fewer than five fields: no books
  };
  for (const Case& c : cases) {
    service::RespostaLogin r = service::analisa_login(c.payload);
    EXPECT_EQ(r.payload, c.payload);
    EXPECT_EQ(r.tipo, c.tipo) << c.payload;
    EXPECT_EQ(r.livros, c.livros) << c.payload;
    EXPECT_EQ(service::login_aceito(r, c.usuario, c.senha), c.aceito) << c.payload << " " << c.usuario;
  }
}

TEST(BookRecords, NameAndVersionStopAtTheFirstRecordWithoutANumber) {
  LivrosZelvo::Carrega("1|Inglês 1|a|b|c|d|e|f|3*12|Inglês 12|a|b|c|d|e|f|7*5|Curto*");
  EXPECT_EQ(LivrosZelvo::Livros.size(), 4u);  // one per book and the empty last piece
  struct Case {
    int id;
    std::string nome;
    int versao;
  } cases[] = {{1, "Inglês 1", 3}, {12, "Inglês 12", 7}, {5, "Curto", 0}, {99, "", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(LivrosZelvo::pegaNomeLivro(c.id), c.nome) << c.id;
    EXPECT_EQ(LivrosZelvo::pegaVersao(c.id), c.versao) << c.id;
  }
  // A list with a line break after each "*" reads the same: ids and versions around white space.
  LivrosZelvo::Carrega("1|Inglês 1|a|b|c|d|e|f|3*\r\n12|Inglês 12|a|b|c|d|e|f| 7 *\n");
  EXPECT_EQ(LivrosZelvo::pegaNomeLivro(12), "Inglês 12");
  EXPECT_EQ(LivrosZelvo::pegaVersao(12), 7);
  LivrosZelvo::Carrega("x|Errado*2|Inglês 2|a|b|c|d|e|f|2*");
  EXPECT_EQ(LivrosZelvo::pegaNomeLivro(2), "");
  EXPECT_EQ(LivrosZelvo::pegaVersao(2), 0);
  LivrosZelvo::Livros.clear();
}

}  // namespace
