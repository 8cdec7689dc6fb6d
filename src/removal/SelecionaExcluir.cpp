#include "removal/SelecionaExcluir.h"

#include <algorithm>

#include "library/telaLivros.h"
#include "platform/scene/engine.h"
#include "removal/ExcluirListaLivro.h"
#include "service/tela.h"

void SelecionaExcluir::describe(platform::Fields& f) {
  f.object("Check", Check);
  f.object("Btn", Btn);
  f.object("Selecao", Selecao);
}

void SelecionaExcluir::handlers(platform::Handlers& h) { h.add("Selecionar", [this] { Selecionar(); }); }

void SelecionaExcluir::start() { service::esconde(Check); }

void SelecionaExcluir::update() {
  if (Selecao && Selecao->active_self() != ExcluirListaLivro::Lista) Selecao->set_active(ExcluirListaLivro::Lista);
}

void SelecionaExcluir::Selecionar() {
  if (!Check) return;
  Check->set_active(!Check->active_self());
  auto& lista = ExcluirListaLivro::ListaId;
  const std::string id = capa().name();
  if (Check->active_self()) {
    lista.push_back({id, &capa()});
    // The bookshelf's confirmation goes to the removal behaviour of the cover it recorded; in
    // selection mode any ticked cover hands it on to the whole list.
    auto* estante = platform::Engine::current()->find_component<telaLivros>();
    if (estante && (!estante->livroExcluir || estante->livroExcluir->destroying())) estante->livroExcluir = &capa();
  } else {
    std::erase_if(lista, [&](const ExcluirListaLivro::InfoLivro& x) { return x.ID == id; });
  }
  if (auto* remocao = platform::Engine::current()->find_component<ExcluirListaLivro>()) remocao->VerificaLista();
}
