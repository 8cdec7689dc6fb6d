#pragma once
// Registers every component type of the storage subsystem.

namespace platform {
class ComponentRegistry;
}

void register_storage(platform::ComponentRegistry& registry);
