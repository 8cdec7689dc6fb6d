/*
 * Checks for online mode in start() alone, then destroys the object, disables its button or leaves
 * it as it is.
 */
#include "removal/TiraSeLoly.h"

#include "core/Estaticos.h"
#include "platform/scene/object.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"

void TiraSeLoly::describe(platform::Fields& f) {
  f.component("Texto", Texto);
  f.flag("remove", remove);
}

void TiraSeLoly::start() {
  if (!Estaticos::OnLine()) return;
  if (remove) {
    object().destroy();
    return;
  }
  // Button and label are each optional; a missing one is skipped.
  if (auto* botao = object().get_in_children<platform::Button>()) botao->set_interactable(false);
  if (Texto) Texto->set_text(kIndisponivel);
}
