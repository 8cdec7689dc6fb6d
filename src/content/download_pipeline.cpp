/*
 * Settles what to download and from where, and words the progress. Ticks are read one key per book
 * into a comma-ended text, the form ids_para_baixar turns back into numbers, and each id then
 * leads to an address. Other functions format labels and judge whether a broken transfer can go
 * on. Only the stall watchdog keeps state between calls.
 */
#include "content/download_pipeline.h"

#include <cctype>
#include <cstdio>

#include "content/tamanhos.h"
#include "content/versoes.h"
#include "core/Estaticos.h"
#include "core/kit.h"
#include "platform/net/http.h"
#include "platform/widgets/style.h"
#include "service/enderecos.h"

namespace content {

FaceBotao face_botao(bool video, int marcados) {
  const platform::Color branco = platform::Color::rgb255(255, 255, 255);
  // Video mode turns red for exactly one ticked book; with two it is white again. Audio mode stays
  // red from one book up.
  if (video) return {"Avançar", marcados == 1 ? platform::style::kRed : branco};
  if (marcados == 0) return {"Baixar Selecionado", branco};
  return {marcados == 1 ? "Baixar Selecionado" : "Baixar Selecionados", platform::style::kRed};
}

std::string ids_marcados(const core::Tela& tela) {
  std::string ids;
  for (int n = 0; n <= kUltimoIdMarcavel; ++n)
    if (tela.le(chaves::Dow_(n)) == 1) ids += std::to_string(n) + ",";
  return ids;
}

int maior_id_marcado(const core::Tela& tela) {
  int maior = 0;
  // No early exit: ids rise, so the last hit is the highest.
  for (int n = 0; n <= kUltimoIdMarcavel; ++n)
    if (tela.le(chaves::Dow_(n)) == 1) maior = n;
  return maior;
}

std::vector<int> ids_para_baixar(const std::string& id_download) {
  std::vector<int> ids;
  for (const std::string& peca : core::divide(id_download, ',')) {
    int id = 0;
    if (core::numero(peca, id)) ids.push_back(id);
  }
  return ids;
}

std::string endereco_da_linha(std::string linha) {
  if (!linha.empty() && linha.back() == '\r') linha.pop_back();
  auto comeca = [&linha](std::string_view esquema) {
    if (linha.size() < esquema.size()) return false;
    for (std::size_t i = 0; i < esquema.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(linha[i])) != esquema[i]) return false;
    return true;
  };
  return comeca("http://") || comeca("https://") ? linha : std::string();
}

std::string endereco_arquivo(const core::Tela& tela, int id, bool video) {
  if (video) {
    const std::vector<std::string>& linhas = Estaticos::LivrosVideo();
    if (id < 1 || !indice_valido(id - 1, linhas.size())) return "";
    return endereco_da_linha(linhas[id - 1]);
  }
  return service::url_audio(tela.ajustes(), id);
}

std::string junta_caminho(const std::string& raiz, const std::string& nome) {
  if (raiz.empty() || raiz.back() == '/') return raiz + nome;
  return raiz + "/" + nome;
}

std::string porcentagem_f1(float porcento) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.1f%%", static_cast<double>(porcento));
  return texto;
}

std::string texto_extracao(int arquivos, int total_arquivos, std::uint64_t bytes, std::uint64_t total_bytes) {
  char texto[96];
  std::snprintf(texto, sizeof texto, "Aguarde... %d/%d arquivos, %.1f/%.1f MB", arquivos, total_arquivos,
                static_cast<double>(bytes) / 1e6, static_cast<double>(total_bytes) / 1e6);
  return texto;
}

std::string texto_livres(std::uint64_t bytes) { return texto_tamanho(bytes) + " livres"; }

bool retomavel(const platform::net::HttpRequest& pedido) {
  // Without a validator the rest of the body could come from a changed archive and be joined to
  // the old beginning.
  return pedido.transport_failed() && !pedido.no_space() && !pedido.error_status() && pedido.bytes_received() > 0 &&
         !pedido.validator().empty();
}

bool VigiaParada::leitura(double progresso) {
  // An exact comparison suits a stall, which repeats the same value. The kept value starts at 0,
  // so a transfer that never leaves 0 counts from its first reading.
  if (progresso != pro_ant_) {
    pro_ant_ = progresso;
    conta_parado_ = 0;
    return false;
  }
  // After a first 0.3, the next 100 readings of 0.3 give false and the 101st gives true. The kept
  // value stays, so a transfer still stuck reports again after 101 more.
  if (++conta_parado_ < kLeiturasParado) return false;
  conta_parado_ = 0;
  return true;
}

}  // namespace content
