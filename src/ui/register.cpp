/*
 * Enters the tween components, the sprite animation and the panel behaviours into the registry. A
 * new component type needs its header and an add line here; TirmTweenBase is abstract and is not
 * listed.
 */
#include "ui/register.h"

#include "platform/scene/registry.h"
#include "ui/animacoes_sprite.h"
#include "ui/paineis.h"
#include "ui/tirm_tween_alpha.h"
#include "ui/tirm_tween_color.h"
#include "ui/tirm_tween_fill_amount.h"
#include "ui/tirm_tween_move.h"
#include "ui/tirm_tween_rotate.h"
#include "ui/tirm_tween_scale.h"

void register_ui(platform::ComponentRegistry& r) {
  r.add<ui::Tirm_Tween_Alpha>();
  r.add<ui::Tirm_Tween_Color>();
  r.add<ui::Tirm_Tween_FillAmount>();
  r.add<ui::Tirm_Tween_Move>();
  r.add<ui::Tirm_Tween_Rotate>();
  r.add<ui::Tirm_Tween_Scale>();
  r.add<ui::AnimacoesSprite>();
  r.add<ui::AbreFechaPainel>();
  r.add<ui::ControleMenu>();
  r.add<ui::aaa>();
}
