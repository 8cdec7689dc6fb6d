#include "core/caixa_mensagem.h"

#include <memory>

#include "core/kit.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"

namespace core {

namespace {

// The back action (Escape, the device's back key) closes the newest box as its OK does. The
// action lives as long as the box: ending the box, by OK or with its scene, takes it away.
class FechaPeloVoltar : public platform::Component {
  ESTANTE_COMPONENT(FechaPeloVoltar)
 public:
  ~FechaPeloVoltar() override { platform::remove_back_action(acao_); }
  void liga(std::function<void()> fechar) {
    acao_ = platform::add_back_action([this, fechar = std::move(fechar)] {
      if (object().destroying()) return false;
      fechar();
      return true;
    });
  }

 private:
  int acao_ = 0;
};

void preencher_box(platform::Object& box, const std::string& msg,
                   const std::function<void()>& fechar) {
  for (const auto& filho : box.children()) {
    if (filho->name() == "TxtMsg") {
      if (auto* label = filho->get<platform::Label>()) label->set_text(msg);
    } else if (filho->name() == "BtnOk") {
      if (auto* botao = filho->get<platform::Button>()) botao->on_click().add_listener(fechar);
    }
  }
}

}  // namespace

platform::Object* criar_caixa_mensagem(const std::string& msg,
                                       std::function<void()> antes_de_fechar) {
  platform::Object* caixa = Tela::do_player().instancia("CanvasMensagem");
  if (!caixa) return nullptr;
  // One handler per box, shared by each of its OK buttons. The buttons live inside the box, so
  // the handler never outlives it.
  std::function<void()> fechar = [caixa, antes = std::move(antes_de_fechar)] {
    if (caixa->destroying()) return;
    if (antes) antes();
    caixa->destroy();
  };
  for (const auto& filho : caixa->children())
    if (filho->name() == "BoxMsg") preencher_box(*filho, msg, fechar);
  caixa->add<FechaPeloVoltar>().liga(fechar);
  return caixa;
}

}  // namespace core
