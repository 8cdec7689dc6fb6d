/*
 * Gives list screens their shared widgets and the making of their buttons. TelaLista is a plain
 * struct, not a component, so the screen that holds it has to call its describe to bind the
 * fields. Picture, title and scroll bar are optional, and the methods skip a null one. cria_botao
 * names and places a button but leaves its text to rotula_botao.
 */
#include "library/lista_botoes.h"

#include "library/faixas.h"
#include "library/pastas.h"
#include "platform/host/log.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "core/kit.h"

namespace library {

namespace {
constexpr int kLetraQuebrada = 24;  // three lines of it fit in a list button
}

void rotula_botao(platform::Object* botao, const std::string& rotulo) {
  core::define_rotulo(botao, rotulo);
  // A short label returns here and keeps the template's own wrapping and letter size.
  if (!rotulo_longo(rotulo)) return;
  if (platform::Label* texto = core::rotulo(botao)) {
    texto->set_wrap(true);
    texto->set_size(kLetraQuebrada);
  }
}

void TelaLista::describe(platform::Fields& f) {
  f.component("imgLivro", imgLivro);
  f.component("nomeLivro", nomeLivro);
  f.text("botaoPreab", botaoPreab);
  f.object("painel", painel);
  f.component("barra", barra);
  f.object("loading", loading);
  f.object("textoLoading", textoLoading);
}

// A missing picture leaves the image empty: the sprite path stays, nothing is drawn.
void TelaLista::mostra_livro(int livro) {
  if (imgLivro) imgLivro->set_sprite(imagem_do_livro(livro));
}

void TelaLista::mostra_nome(const std::string& texto) {
  if (nomeLivro) nomeLivro->set_text(texto);
}

void TelaLista::status(const std::string& texto) { core::define_rotulo(textoLoading, texto); }

platform::Object* TelaLista::cria_botao(const core::Tela& kit, const std::string& nome, float escala) {
  // No copy is made without a container, so past the null test below painel is known to be set.
  platform::Object* botao = painel ? kit.instancia(botaoPreab, painel) : nullptr;
  if (!botao) {
    platform::log::error("LISTA ::: botao " + botaoPreab + " indisponivel");
    return nullptr;
  }
  botao->set_name(nome);
  // Position, rotation and scale are set after the copy is inside the container, so values carried
  // by the template do not show; the same scale on all three axes keeps its proportions.
  botao->set_world_position(painel->world_position());
  botao->set_local_rotation({0, 0, 0});
  botao->set_local_scale({escala, escala, escala});
  return botao;
}

void TelaLista::topo() {
  if (barra) barra->set_value(0);
}

}  // namespace library
