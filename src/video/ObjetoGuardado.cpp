/*
 * Ties a pointer to a token owned by a sentinel component on the object, added by the first handle
 * and shared by later ones.
 */
#include "video/ObjetoGuardado.h"

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace {

// Lives on the guarded object; its token expires with the object.
class SentinelaObjeto : public platform::Component {
  ESTANTE_COMPONENT(SentinelaObjeto)
 public:
  std::shared_ptr<bool> vivo = std::make_shared<bool>(true);
};

}  // namespace

ObjetoGuardado::ObjetoGuardado(platform::Object* objeto) : objeto_(objeto) {
  if (!objeto) return;
  SentinelaObjeto* sentinela = objeto->get<SentinelaObjeto>();
  if (!sentinela) sentinela = &objeto->add<SentinelaObjeto>();
  vivo_ = sentinela->vivo;
}

platform::Object* ObjetoGuardado::get() const {
  // The token comes before destroying(), which reads through the pointer and needs a live object.
  if (!objeto_ || vivo_.expired() || objeto_->destroying()) return nullptr;
  return objeto_;
}
