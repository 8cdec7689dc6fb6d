#pragma once
// Every widget kind, and their registration under the names screen designs use.

#include "platform/widgets/alert.h"
#include "platform/widgets/back_layer.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/layout.h"

namespace platform {

class ComponentRegistry;
void register_widgets(ComponentRegistry& registry);

}  // namespace platform
