/*
 * Creates book buttons from a template and changes them through their components. The download
 * control is found by its type name and its id is set by a visitor passed to its describe method,
 * so this code needs no header of that control. A caller creates the button first and then applies
 * the other changes to the object it got back, which may be null.
 */
#include "content/botoes.h"

#include <cstring>

#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/widgets/controls.h"

namespace content {
namespace {

// Reaches one integer field of a component through the same description the screen designs
// use, so the lists need not know the control's class.
class CampoInteiro : public platform::Fields {
 public:
  // The name is kept as a view, so its text must outlive the visitor; the literal "id" does.
  CampoInteiro(std::string_view nome, int valor) : nome_(nome), valor_(valor) {}
  bool achou() const { return achou_; }

  void integer(std::string_view n, int& v) override {
    // describe offers its integer fields by reference, so assigning here writes into the component
    // itself. achou_ stays false when no field has this name.
    if (n != nome_) return;
    v = valor_;
    achou_ = true;
  }
  // Fields of other kinds are passed over with their values unchanged.
  void flag(std::string_view, bool&) override {}
  void real(std::string_view, float&) override {}
  void text(std::string_view, std::string&) override {}
  void texts(std::string_view, std::vector<std::string>&) override {}
  void vec2(std::string_view, platform::Vec2&) override {}
  void vec3(std::string_view, platform::Vec3&) override {}
  void color(std::string_view, platform::Color&) override {}
  void object(std::string_view, std::function<void(platform::Object*)>) override {}
  void objects(std::string_view, std::function<void(std::vector<platform::Object*>)>) override {}
  void event(std::string_view, platform::Event&) override {}
  void record(std::string_view, const std::function<void(platform::Fields&)>&) override {}

 private:
  std::string_view nome_;
  int valor_;
  bool achou_ = false;
};

}  // namespace

platform::Object* cria_botao(const core::Tela& tela, const std::string& molde, platform::Object& painel) {
  platform::Object* botao = tela.engine() ? tela.engine()->instantiate(molde, &painel) : nullptr;
  if (!botao) {
    platform::log::error("BOTAO ::: modelo " + molde + " indisponivel");
    return nullptr;
  }
  botao->set_world_position(painel.world_position());
  // Zero local rotation gives the button its container's rotation, since it is the container's
  // child.
  botao->set_local_rotation({0, 0, 0});
  botao->set_local_scale({kEscalaBotao, kEscalaBotao, kEscalaBotao});
  return botao;
}

bool define_id_controle(platform::Object& botao, int id) {
  for (auto& c : botao.components()) {
    // Compared as text, because equal names may sit at different addresses. The first control of
    // this type decides the answer, even when it describes no "id".
    if (std::strcmp(c->type(), kControleDownload) != 0) continue;
    CampoInteiro campo("id", id);
    c->describe(campo);
    return campo.achou();
  }
  return false;
}

void torna_interativo(platform::Object& botao, bool sim) {
  if (auto* b = botao.get<platform::Button>()) b->set_interactable(sim);
}

void barra_no_topo(platform::Scrollbar* barra) {
  if (barra) barra->set_value(0);
}

void esconde_loading(const core::Tela& tela) { core::esconde(tela.acha("Loading")); }

}  // namespace content
