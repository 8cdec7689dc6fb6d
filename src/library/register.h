#pragma once
// Registers every component type of the library subsystem (bookshelf, lessons, tracks, player).

namespace platform {
class ComponentRegistry;
}

void register_library(platform::ComponentRegistry& registry);
