#pragma once
// Registers every component type of the video section.

namespace platform {
class ComponentRegistry;
}

void register_video(platform::ComponentRegistry& registry);
