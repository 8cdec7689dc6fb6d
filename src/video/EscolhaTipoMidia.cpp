/*
 * Marks the current media type on two buttons and turns a choice into shared state, saved keys and
 * a scene change.
 */
#include "video/EscolhaTipoMidia.h"

#include "core/ControleLivros.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "core/kit.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"

void EscolhaTipoMidia::describe(platform::Fields& f) {
  f.component("Mostradenovo", Mostradenovo);
  f.objects("botoes", botoes);
  f.texts("imagens", imagens);
}

void EscolhaTipoMidia::handlers(platform::Handlers& h) {
  h.add_int("Escolheu", [this](int tipo) { Escolheu(tipo); });
  h.add("Fechar", [this] { Fechar(); });
}

void EscolhaTipoMidia::start() {
  const int midia = core::Tela(*this).le(chaves::Midia);
  // Both sprites are needed, one for the current choice and one for the other, so with fewer the
  // buttons keep their designed look.
  if (imagens.size() < 2) return;
  for (int i = 0; i < 2 && i < static_cast<int>(botoes.size()); ++i) {
    auto* imagem = botoes[static_cast<std::size_t>(i)] ? botoes[static_cast<std::size_t>(i)]->get<platform::Image>() : nullptr;
    // With midia at 1, button 0 gets imagens[1] and button 1 gets imagens[0], the mark of the
    // current choice.
    if (imagem) imagem->set_sprite(imagens[midia == i ? 0 : 1]);
  }
}

void EscolhaTipoMidia::Escolheu(int tipo) {
  core::Tela tela(*this);
  ControleLivros::ZerarLista();
  Estaticos::SetTIPOdeMIDIA(tipo);
  ControlePlayer::Video = tipo == 1;
  // Just the value 1 stays on the current scene, which loads again; any other value leads to the
  // bookshelf.
  tela.carrega_cena(tipo == 1 ? tela.cena_atual() : "telaLivros");
  tela.grava(chaves::Midia, tipo);
  tela.grava(chaves::MostraMidia, Mostradenovo && Mostradenovo->is_on() ? 1 : 0);
}

void EscolhaTipoMidia::Fechar() { object().destroy(); }
