#include "core/caixa_mensagem.h"

#include <memory>

#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"

namespace core {

namespace {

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
  platform::Engine* engine = platform::Engine::current();
  if (!engine) return nullptr;
  platform::Object* caixa = engine->instantiate("CanvasMensagem");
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
  return caixa;
}

}  // namespace core
