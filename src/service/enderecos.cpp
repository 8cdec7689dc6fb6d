/*
 * Assembles addresses from the settings in layers: producao() gives scheme and authority,
 * caminho() adds the application's folder, and each address function adds its own ending. The
 * video base skips these layers, having its own server and scheme. The typed name and password go
 * through codifica_valor() on their way into the login query.
 */
#include "service/enderecos.h"

#include "core/ajustes.h"

namespace service {

namespace {

// The slash at the end means that what is passed to caminho() must not begin with one.
constexpr std::string_view kAplicacao = "/zelvoorlannew/";

bool livre(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string caminho(const core::Ajustes& settings, std::string_view resto) {
  return producao(settings) + std::string(kAplicacao) + std::string(resto);
}

}  // namespace

std::string producao(const core::Ajustes& settings) {
  return "https://" + settings.production_server.authority();
}

std::string url_login(const core::Ajustes& settings, std::string_view usuario, std::string_view senha) {
  return caminho(settings, "ws/executa.aspx?comando=login&usuario=") + codifica_valor(usuario) +
         "&senha=" + codifica_valor(senha);
}

std::string url_lista_livros(const core::Ajustes& settings) {
  return caminho(settings, "ws/api.aspx?") + consulta_livros(settings.select_key);
}

std::string url_capa(const core::Ajustes& settings) { return caminho(settings, "images/capa"); }

// Id 12 gives an address ending in "images/capa12.jpg".
std::string url_capa(const core::Ajustes& settings, int id) {
  return url_capa(settings) + std::to_string(id) + ".jpg";
}

std::string url_audio(const core::Ajustes& settings) {
  return caminho(settings, "sounds/AudiosPlayer/modulo");
}

std::string url_audio(const core::Ajustes& settings, int id) {
  return url_audio(settings) + std::to_string(id) + ".zip";
}

std::string url_caminhos(const core::Ajustes& settings) { return caminho(settings, "player/caminhos.txt"); }

std::string url_modulov(const core::Ajustes& settings) { return caminho(settings, "videos/modulov.txt"); }

std::string url_video(const core::Ajustes& settings) {
  return "http://" + settings.video_server.authority() +
         "/restrita/orlan/pedagogico/conteudo_digital_orlan/mp4_zip/";
}

std::string consulta_livros(std::string_view chave) {
  // This text is already percent-encoded, "%20" being a space and "%3E" a ">". Passing it through
  // codifica_valor() would turn each "%" into "%25" and break the query. The key is appended as it
  // stands.
  return "comando=select&select=select%20*%20from%20livros%20where%20versao_audio%20%3E%200%20"
         "order%20by%20sequencia&campo=NOME_LIVRO&chave=" +
         std::string(chave);
}

std::string codifica_valor(std::string_view valor) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three characters per byte is the worst case, so the text never has to grow again.
  out.reserve(valor.size() * 3);
  // Bytes are read as unsigned so that both table indexes stay within 0 to 15; a negative char
  // would index before the table. For example "é" in UTF-8 is C3 A9 and becomes "%C3%A9".
  for (unsigned char c : valor) {
    if (livre(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace service
