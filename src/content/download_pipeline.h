#pragma once
// The rules of the download screen that need no widgets: which books are ticked, the main
// button's face, the archive's address and file, the percentage text and the stall watchdog.
// (The version lists' rules are in versoes.h.)

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/geometry.h"

namespace core {
class Tela;
}
namespace platform::net {
class HttpRequest;
}

namespace content {

// Ticks are kept for the ids 0 to 100 only ("Dow_" + n).
inline constexpr int kUltimoIdMarcavel = 100;

// The main button's label and its colour for this many ticked books.
struct FaceBotao {
  std::string texto;
  platform::Color cor;
};
FaceBotao face_botao(bool video, int marcados);

// Every n from 0 to 100 whose "Dow_" + n reads 1, each followed by ",": books 3 and 7 give "3,7,".
std::string ids_marcados(const core::Tela& tela);
// The highest ticked id, 0 when none is ticked.
int maior_id_marcado(const core::Tela& tela);
// The ids of an "IdDownload" text, in order; empty pieces (the one after the last comma) and
// pieces that are not numbers are skipped.
std::vector<int> ids_para_baixar(const std::string& id_download);

// The archive of book `id`: in audio mode the production server's "modulo" + id + ".zip", in
// video mode line id - 1 of the video list ("" when it has none).
std::string endereco_arquivo(const core::Tela& tela, int id, bool video);
// A line of the video list as a download address: without a final carriage return, and only
// when it is an http:// or https:// address ("" otherwise).
std::string endereco_da_linha(std::string linha);
// The content root combined with a file name; a separator goes in when the root lacks one.
std::string junta_caminho(const std::string& raiz, const std::string& nome);

// A percentage with exactly one decimal digit and "%": 12.345 gives "12.3%".
std::string porcentagem_f1(float porcento);

// What the progress box reads while an archive is unpacked: "Aguarde..." and the extraction's
// own counters, "Aguarde... 12/300 arquivos, 40.0/300.0 MB" (MB of 10^6 bytes).
std::string texto_extracao(int arquivos, int total_arquivos, std::uint64_t bytes, std::uint64_t total_bytes);

// An archive is fetched only when its announced size and this fraction more fit in the free
// space of the content root.
inline constexpr double kMargemEspaco = 0.05;

// A transfer broken mid-body is resumed this many times at most, after 1, 2 and 4 seconds.
inline constexpr int kRetomadas = 3;
inline double espera_retomada(int tentativa) { return static_cast<double>(1 << tentativa); }
// Whether a failed transfer can go on from the byte it reached: it broke after an answer that
// named its file's version had started, and not for lack of space.
bool retomavel(const platform::net::HttpRequest& pedido);

// The free space of the chosen storage as the top bar shows it, one decimal with a comma, in GB
// (10^9 bytes) from 1 GB on and in MB below: "12,3 GB livres", "850,0 MB livres".
std::string texto_livres(std::uint64_t bytes);

// From this progress on the box reads "Aguarde...".
inline constexpr float kProgressoAguarde = 0.995f;

// The stall watchdog of a transfer, fed one progress reading every tenth of a second. A reading
// that differs from the kept one refreshes it and resets the count; 101 equal readings in a row
// (a little over 10 s) are a stalled transfer.
class VigiaParada {
 public:
  static constexpr int kLeiturasParado = 101;
  // True when this reading completes a stall; the count then starts again.
  bool leitura(double progresso);
  int contaParado() const { return conta_parado_; }
  double proAnt() const { return pro_ant_; }

 private:
  int conta_parado_ = 0;
  double pro_ant_ = 0;
};

}  // namespace content
