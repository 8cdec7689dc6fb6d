/*
 * Shows on a book's button how much space its installed copy takes, in audio mode only. On start
 * the label is blanked, the device's version list and the book's folder decide whether the book is
 * held, and then either a stored size is shown at once or a job measures the folder, stores the
 * result and shows it.
 */
#include "content/TamanhoLivro.h"

#include <cstdint>

#include "content/SimpleZipDownloader.h"
#include "content/download_pipeline.h"
#include "content/tamanhos.h"
#include "content/versoes.h"
#include "core/Estaticos.h"
#include "core/kit.h"
#include "platform/host/files.h"
#include "platform/scene/jobs.h"
#include "platform/scene/object.h"

namespace {

// Every button of a screen reads the same list: it is split once, while its text stays the same.
const std::vector<std::string>& versoes_do_aparelho(const std::string& texto) {
  static std::string lido;
  static std::vector<std::string> versoes;
  // Both statics start empty, so an empty first text equals lido; the empty() test still gets it
  // split.
  if (texto != lido || versoes.empty()) {
    lido = texto;
    versoes = content::divide_versoes(texto);
  }
  return versoes;
}

}  // namespace

void TamanhoLivro::describe(platform::Fields& f) { f.object("Faixa", Faixa); }

void TamanhoLivro::start() {
  mostra("");
  auto* controle = object().get<SimpleZipDownloader>();
  if (!controle || Estaticos::TIPOdeMIDIA() == Estaticos::VIDEO) return;
  core::Tela tela(*this);
  const int id = controle->id;
  const std::string raiz = tela.le(chaves::CaminhoEscolhido);
  const std::vector<std::string>& versoes = versoes_do_aparelho(tela.le(chaves::versoesUsuario));
  // The id is the index into the list: with entries 0, 3, 0, id 1 passes, while id 2 ("0") and id
  // 5 (out of range) do not.
  const bool tem_versao = content::indice_valido(id, versoes.size()) && versoes[static_cast<std::size_t>(id)] != "0";
  if (raiz.empty() || !tem_versao ||
      !platform::files::is_directory(content::junta_caminho(raiz, "modulo" + std::to_string(id)))) {
    content::esquece_tamanho(id);  // not held, or removed
    return;
  }
  const std::string& versao = versoes[static_cast<std::size_t>(id)];
  if (std::optional<std::uint64_t> guardado = content::tamanho_guardado(raiz, id, versao)) {
    mostra(content::texto_tamanho(*guardado));
    return;
  }
  start_task(Mede(raiz, id, versao));
}

// Takes its arguments by value because it outlives start(), whose versao refers into a static list
// that a changed text replaces.
platform::Task<> TamanhoLivro::Mede(std::string raiz, int id, std::string versao) {
  // Named before the wait: a closure written inside a co_await expression is destroyed twice.
  auto job = platform::run_job([raiz, id] { return content::espaco_do_livro(raiz, id); });
  auto medida = co_await platform::until_done(std::move(job));
  content::guarda_tamanho(raiz, id, versao, medida->result());
  mostra(content::texto_tamanho(medida->result()));
}

void TamanhoLivro::mostra(const std::string& texto) {
  core::define_rotulo(Faixa, texto);
  if (Faixa) Faixa->set_active(!texto.empty());
}
