// The addresses of the school's servers, and the query values that must reach the server as
// typed.

#include <gtest/gtest.h>

#include <string>

#include "core/ajustes.h"
#include "service/enderecos.h"

namespace {

// The ports and the key reappear literally in the expected addresses, so changing a value here
// means changing the table below too.
core::Ajustes school() {
  core::Ajustes s;
  s.production_server = {"escola.exemplo", 175};
  s.video_server = {"videos.exemplo", 80};
  s.select_key = "K3y";
  return s;
}

// What a server's query parser gives back: "%XX" decoded, "+" a space.
std::string decode(const std::string& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Both hex digits must exist: in "%26" at i = 0, 2 < 3 holds, the byte 0x26 "&" is appended
    // and i skips the digits. A "%" too near the end is copied as it stands.
    if (v[i] == '%' && i + 2 < v.size()) {
      out += static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      // An encoder that left "+" raw would get a space back here, so "1+1=2%" would no longer
      // match.
      out += v[i] == '+' ? ' ' : v[i];
    }
  }
  return out;
}

TEST(Addresses, EveryRequestOfTheProductionAndVideoServers) {
  const core::Ajustes s = school();
  const std::string p = "https://escola.exemplo:175/zelvoorlannew/";
  struct Case {
    std::string got, want;
  } cases[] = {
      {service::url_capa(s, 7), p + "images/capa7.jpg"},
      {service::url_audio(s, 12), p + "sounds/AudiosPlayer/modulo12.zip"},
      {service::url_caminhos(s), p + "player/caminhos.txt"},
      {service::url_modulov(s), p + "videos/modulov.txt"},
      {service::url_video(s), "http://videos.exemplo:80/restrita/orlan/pedagogico/conteudo_digital_orlan/mp4_zip/"},
      {service::url_lista_livros(s),
       p + "ws/api.aspx?comando=select&select=select%20*%20from%20livros%20where%20versao_audio%20%3E%200%20"
           "order%20by%20sequencia&campo=NOME_LIVRO&chave=K3y"},
      {service::url_login(s, "ana", "123"), p + "ws/executa.aspx?comando=login&usuario=ana&senha=123"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// An IPv6 address has colons of its own, so only the brackets show where it ends and the port
// begins.
TEST(Addresses, ProductionServerKeepsItsPortAndBracketsIPv6) {
  core::Ajustes s = school();
  s.production_server = {"::1", 8443};
  EXPECT_EQ(service::producao(s), "https://[::1]:8443");
}

TEST(Addresses, LoginValuesSurviveTheQueryIntact) {
  const std::string values[] = {"a&b", "x#y", "com espaço", "ção é à ü", "1+1=2%", "?senha=&usuario=", "~._-"};
  for (const std::string& v : values) {
    std::string encoded = service::codifica_valor(v);
    // "%" is missing from this set because the escapes themselves need it.
    EXPECT_EQ(encoded.find_first_of("&#?= +"), std::string::npos) << encoded;
    EXPECT_EQ(decode(encoded), v);
  }
  // Each value stays in its own parameter.
  std::string url = service::url_login(school(), "a&senha=x", "p#q");
  // Left raw, the "&senha=x" inside the user name would read as a second password parameter and
  // "#" would cut the query short. Encoded, they become %26, %3D and %23, and just two parameters
  // remain.
  EXPECT_EQ(url.substr(url.find("usuario=")), "usuario=a%26senha%3Dx&senha=p%23q");
}

}  // namespace
