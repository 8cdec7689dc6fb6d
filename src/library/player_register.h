#pragma once
// Registers the component types of the track lists, the exam list and the audio player.

namespace platform {
class ComponentRegistry;
}

void register_library_player(platform::ComponentRegistry& registry);
