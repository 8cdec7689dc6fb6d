/*
 * Adds the widget component types to the given registry; a new widget kind needs its own line
 * here.
 */
#include "platform/widgets/widgets.h"

#include "platform/scene/registry.h"

namespace platform {

void register_widgets(ComponentRegistry& r) {
  r.add<Canvas>();
  r.add<Image>();
  r.add<RawImage>();
  r.add<Label>();
  r.add<Button>();
  r.add<Toggle>();
  r.add<Slider>();
  r.add<Scrollbar>();
  r.add<InputField>();
  r.add<Layout>();
  r.add<ScrollArea>();
  r.add<BackLayer>();
}

}  // namespace platform
