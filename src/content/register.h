#pragma once
// Registers every component type of the content subsystem: the book lists, the covers and the
// download pipeline.

namespace platform {
class ComponentRegistry;
}

void register_content(platform::ComponentRegistry& registry);
