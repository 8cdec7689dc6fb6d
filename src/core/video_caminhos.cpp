/*
 * Turns the selected video into a download address and a device path. selecao_atual copies the
 * shared ControleInfos fields into a Selecao, and the other functions work on that copy alone.
 * endereco percent-encodes the pieces, while pasta_do_video and caminho_do_video join them as they
 * are and check nothing, so selecao_segura must have accepted the selection first.
 */
#include "core/video_caminhos.h"

#include <algorithm>

#include "core/ControleInfos.h"

namespace core::video {

namespace {

bool livre(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::string troca_todos(std::string texto, std::string_view de, std::string_view para) {
  // The search resumes after the inserted text, so a replacement that contained the searched text
  // could not loop forever.
  for (std::size_t pos = texto.find(de); pos != std::string::npos; pos = texto.find(de, pos + para.size()))
    texto.replace(pos, de.size(), para);
  return texto;
}

}  // namespace

Selecao selecao_atual() {
  // The order must follow the fields of Selecao: they are all strings, so the compiler would not
  // notice a swap.
  return {ControleInfos::StrIDLIvro,      ControleInfos::CaminhoVideo,  ControleInfos::TituloLivroVideo,
          ControleInfos::StrPastaLegenda, ControleInfos::StrPastaVideo, ControleInfos::StrVideo};
}

bool id_decimal(std::string_view id) {
  // The empty test is needed because all_of is true for an empty range.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool nome_seguro(std::string_view nome) {
  if (nome == "." || nome == "..") return false;
  // The explicit length 3 keeps the NUL in the searched set; built from the bare literal, the view
  // would end before it.
  return nome.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool selecao_segura(const Selecao& s) {
  return id_decimal(s.IDLivro) && !s.Video.empty() && nome_seguro(s.Video) && nome_seguro(s.TituloLivro) &&
         nome_seguro(s.PastaLegenda) && nome_seguro(s.PastaVideo);
}

std::string codifica_segmentos(std::string_view texto, bool manter_barras) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(texto.size() * 3);
  // Bytes are taken as unsigned so that the shift gives an index from 0 to 15: byte 0xC3 becomes
  // "%C3", while a negative char would index outside kHex.
  for (unsigned char c : texto) {
    if (livre(c) || (manter_barras && c == '/')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string endereco(const std::string& base, const Selecao& s) {
  std::string url = base + codifica_segmentos(s.CaminhoVideo, true) + codifica_segmentos(s.PastaLegenda, false) + "/";
  if (!s.PastaVideo.empty()) url += codifica_segmentos(s.PastaVideo, false) + "/";
  return url + codifica_segmentos(s.Video, false);
}

std::optional<std::string> raiz_video(const std::string& raiz_conteudo) {
  if (raiz_conteudo.empty()) return std::nullopt;
  std::string raiz = troca_todos(raiz_conteudo, "Orlan Audios", "Orlan Videos");
  // back() needs a non-empty string, which the test above and the non-empty replacement text
  // ensure.
  if (raiz.back() != '/') raiz += '/';
  return raiz;
}

std::string pasta_do_video(const std::string& raiz, const Selecao& s) {
  return raiz + s.TituloLivro + "/" + s.PastaLegenda;
}

std::string caminho_do_video(const std::string& raiz, const Selecao& s) {
  // Joined as a path: no second separator after a folder that ends in one.
  std::string pasta = pasta_do_video(raiz, s);
  // With root "/v/", title "A" and no module the folder is "/v/A/", and "x.mp4" gives
  // "/v/A/x.mp4".
  return pasta.back() == '/' ? pasta + s.Video : pasta + "/" + s.Video;
}

}  // namespace core::video
