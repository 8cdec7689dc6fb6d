#pragma once
// Registers the component types of the download pipeline (the download control).

namespace platform {
class ComponentRegistry;
}

void register_content_pipeline(platform::ComponentRegistry& registry);
