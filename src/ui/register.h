#pragma once
// Registers every component type of the ui subsystem: the tween components and the small widget
// behaviours, under their design names.

namespace platform {
class ComponentRegistry;
}

void register_ui(platform::ComponentRegistry& registry);
