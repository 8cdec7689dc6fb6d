#pragma once
// Registers every component type of the application core.

namespace platform {
class ComponentRegistry;
}

void register_core(platform::ComponentRegistry& registry);
