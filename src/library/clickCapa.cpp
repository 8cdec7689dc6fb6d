/*
 * Opens a book from its cover: the tap reads the id from the object's name, stores the id and the
 * book's title, then loads the lessons scene. The button listener and the named handler both end
 * in selecionouUsuario.
 */
#include "library/clickCapa.h"

#include "core/kit.h"
#include "library/livros.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"

core::Tela clickCapa::kit() const { return core::Tela(*this); }

void clickCapa::describe(platform::Fields& f) {
  f.object("loading", loading);
}

void clickCapa::handlers(platform::Handlers& h) {
  h.add("selecionouUsuario", [this] { selecionouUsuario(); });
}

void clickCapa::start() {
  if (!loading) loading = kit().acha("Loading");
  if (auto* botao = object().get<platform::Button>())
    botao->on_click().add_listener([this] { selecionouUsuario(); });
  esta = true;
}

void clickCapa::selecionouUsuario() {
  // The id must be read before pegaNomeDele, which looks the title up by it. This comes before the
  // esta test, so even a tap that opens nothing refreshes id.
  if (!core::numero(object().name(), id)) {
    platform::log::warn("CAPA ::: nome sem numero " + object().name());
    return;
  }
  if (!esta) return;
  core::mostra(loading);
  kit().grava(chaves::livroClicado, id);
  kit().grava(chaves::nomeLivro, pegaNomeDele());
  kit().carrega_cena("telaLicao");
}

std::string clickCapa::pegaNomeDele() const {
  return library::nome_do_livro(kit().le(chaves::LivrosDisponiveis), id);
}
