#include "removal/SelecionaExcluir.h"

#include <algorithm>

#include "core/kit.h"
#include "library/telaLivros.h"
#include "platform/scene/engine.h"
#include "removal/ExcluirListaLivro.h"

void SelecionaExcluir::describe(platform::Fields& f) {
  f.required("Check", Check);
  f.object("Btn", Btn);
  f.required("Selecao", Selecao);
}

void SelecionaExcluir::handlers(platform::Handlers& h) { h.add("Selecionar", [this] { Selecionar(); }); }

void SelecionaExcluir::start() { Check->set_active(false); }

void SelecionaExcluir::update() {
  if (Selecao->active_self() != ExcluirListaLivro::Lista) Selecao->set_active(ExcluirListaLivro::Lista);
}

void SelecionaExcluir::Selecionar() {
  platform::Engine* engine = core::Tela(*this).engine();
  Check->set_active(!Check->active_self());
  auto& lista = ExcluirListaLivro::ListaId;
  const std::string id = capa().name();
  if (Check->active_self()) {
    lista.push_back({id, &capa()});
    // The bookshelf's confirmation goes to the removal behaviour of the cover it recorded; in
    // selection mode any ticked cover hands it on to the whole list.
    auto* estante = engine->find_component<telaLivros>();
    if (estante && (!estante->livroExcluir || estante->livroExcluir->destroying())) estante->livroExcluir = &capa();
  } else {
    std::erase_if(lista, [&](const ExcluirListaLivro::InfoLivro& x) { return x.ID == id; });
  }
  if (auto* remocao = engine->find_component<ExcluirListaLivro>()) remocao->VerificaLista();
}
