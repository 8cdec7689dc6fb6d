#pragma once
// The safety check of an archive entry's name, kept apart from the extractor so that it can be
// read (and tested) on its own. Archive names come back from the reader verbatim, hostile ones
// included.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct EntryPath {
  std::string relative;  // "/"-separated, no empty, "." or ".." components, no final "/"
  bool is_folder = false;  // the name ended in "/" (or "\")
};

// Turns "\" into "/", drops empty and "." components, and refuses a name that is empty, starts
// with "/", starts with a drive letter ("C:"), or has any ".." component.
std::optional<EntryPath> safe_entry_path(std::string_view name);

}  // namespace platform
