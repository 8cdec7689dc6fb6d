#include "library/clickCapa.h"

#include "core/Prefs.h"
#include "library/livros.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/widgets/controls.h"
#include "service/LivrosZelvo.h"
#include "service/tela.h"

void clickCapa::describe(platform::Fields& f) {
  f.object("loading", loading);
}

void clickCapa::handlers(platform::Handlers& h) {
  h.add("selecionouUsuario", [this] { selecionouUsuario(); });
}

void clickCapa::start() {
  if (!loading) loading = platform::Engine::current()->find("Loading");
  if (auto* botao = object().get<platform::Button>())
    botao->on_click().add_listener([this] { selecionouUsuario(); });
  esta = true;
}

void clickCapa::selecionouUsuario() {
  if (!service::numero(object().name(), id)) {
    platform::log::warn("CAPA ::: nome sem numero " + object().name());
    return;
  }
  if (!esta) return;
  service::mostra(loading);
  Prefs::SetInt("livroClicado", id);
  Prefs::SetString("nomeLivro", pegaNomeDele());
  service::carrega_cena("telaLicao");
}

std::string clickCapa::pegaNomeDele() const {
  return library::nome_do_livro(Prefs::GetString("LivrosDisponiveis"), id);
}
