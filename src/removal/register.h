#pragma once
// Content removal: the long press on a cover, selection mode and the list removal, the removal
// of a book's video downloads, and the controls that online mode does without.

namespace platform {
class ComponentRegistry;
}

void register_removal(platform::ComponentRegistry& registry);
