/*
 * Removes the ticked books in one pass. Covers fill the static ListaId, and VerificaLista matches
 * the button to its size. ExcluirLivros hands each entry to remove_um, which deletes folders and
 * edits one version string passed by reference; that string is saved after the loop, the remaining
 * records are removed and the shelf scene is loaded again. The selection is static, so it outlives
 * the component and start() has to clear it.
 */
#include "removal/ExcluirListaLivro.h"

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/Estaticos.h"
#include "core/kit.h"
#include "library/telaLivros.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "removal/pastas_livro.h"

namespace {

// The content root the book was downloaded to: its saved record of the current media type (the
// last one when several match); "" when it has none.
std::string raiz_do_registro(const std::string& id, int tipo) {
  std::string raiz;
  for (const ControleLivros::InfoLivro& x : ControleLivros::StrSave.ListaDownload)
    if (x.ID == id && x.TipoMidia == tipo) raiz = x.Caminho;
  return raiz;
}

}  // namespace

void ExcluirListaLivro::describe(platform::Fields& f) {
  f.required("BoxExcluir", BoxExcluir);
  f.required_component("BtnExcluir", BtnExcluir);
}

void ExcluirListaLivro::handlers(platform::Handlers& h) {
  h.add("Excluir", [this] { Excluir(); });
  h.add("VerificaLista", [this] { VerificaLista(); });
  h.add("ExcluirLivros", [this] { ExcluirLivros(); });
  h.add("ExcluirLivrosVideo", [this] { ExcluirLivrosVideo(); });
}

void ExcluirListaLivro::reset() {
  ListaId.clear();
  Lista = false;
}

// reset() comes before VerificaLista(), so ticks left from an earlier screen cannot enable the
// button.
void ExcluirListaLivro::start() {
  reset();
  listaTemp.clear();
  cont = 0;
  VerificaLista();
}

void ExcluirListaLivro::Excluir() {
  Lista = true;
  core::Tela(*this).grava(chaves::CenaExcluirLivro, "S");
  BoxExcluir->set_active(true);
  VerificaLista();
}

// Has to run after each change to ListaId: 0 ticks disable the button, 1 gives the singular label,
// 2 or more the plural.
void ExcluirListaLivro::VerificaLista() {
  const std::size_t n = ListaId.size();
  BtnExcluir->set_interactable(n > 0);
  core::define_rotulo(&BtnExcluir->object(), n > 1 ? kVariosSelecionados : kUmSelecionado);
}

void ExcluirListaLivro::ExcluirLivros() {
  core::Tela tela(*this);
  listaTemp.clear();
  BoxExcluir->set_active(false);
  const int tipo = Estaticos::TIPOdeMIDIA();
  std::string versoes = tela.le(chaves::versoesUsuario);
  for (const InfoLivro& livro : ListaId) remove_um(livro.ID, tipo, versoes);
  Lista = false;
  if (!ListaId.empty()) {
    // The version list is written once, with every ticked book's entry reset.
    tela.grava(chaves::versoesUsuario, versoes);
    platform::log::info("VERSOES APOS EXCLUIR ::: " + versoes);
  }
  // Records of books whose folders were absent or not fully deleted go here; remove_um has already
  // dropped the others.
  for (const std::string& id : listaTemp) ControleLivros::RemoverLivro(id);
  ListaId.clear();
  listaTemp.clear();
  cont = 0;
  tela.carrega_cena("telaLivros");
}

void ExcluirListaLivro::remove_um(const std::string& id, int tipo, std::string& versoes) {
  std::optional<int> numero = remocao::id_decimal(id);
  // An id that is not a number leads to no folder and no version entry, so only its record goes,
  // through listaTemp.
  if (!numero) {
    platform::log::warn("EXCLUIR LIVRO ::: id que nao e numero " + id);
    listaTemp.push_back(id);
    return;
  }
  if (auto* estante = core::Tela(*this).engine()->find_component<telaLivros>())
    estante->livroSelDelete = *numero;
  // The root is read from the book's saved record, so the record may be removed only after this
  // call.
  switch (remocao::apaga_pastas(raiz_do_registro(id, tipo), tipo, *numero)) {
    case remocao::Pastas::Apagadas: ControleLivros::RemoverLivro(id); break;
    case remocao::Pastas::Ausentes:
    case remocao::Pastas::Falhou: listaTemp.push_back(id); break;
  }
  versoes = remocao::zera_versao(versoes, *numero);
}

void ExcluirListaLivro::ExcluirLivrosVideo() {
  for (const InfoLivro& livro : ListaId) ControleInfos::DeletarLivroDownload(livro.ID);
}
