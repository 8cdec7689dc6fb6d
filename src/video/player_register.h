#pragma once
// Registers the component types of the two video players.

namespace platform {
class ComponentRegistry;
}

void register_video_player(platform::ComponentRegistry& registry);
