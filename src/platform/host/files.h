#pragma once
// The file system as the system sees it: existence tests, folders, listings, whole-file reads and
// writes. Nothing here throws; every call answers with a success flag or an empty optional.
// Paths are plain UTF-8 texts as the screens build them ("R" + "modulo3/licao1").

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::files {

bool exists(const std::string& path);
bool is_directory(const std::string& path);
bool is_file(const std::string& path);

// Creates the folder and every missing parent; true also when it already exists.
bool create_directories(const std::string& path);
// Removes the file or the folder with everything below it; true also when nothing was there.
// Symbolic links are removed, never followed.
bool remove_all(const std::string& path);
bool remove_file(const std::string& path);
// Moves a file or a folder to a new name on the same file system in one step; a file or an
// empty folder already at `to` is replaced.
bool rename(const std::string& from, const std::string& to);

// The names (not paths) of the folders or of the regular files directly inside `path`, in the
// order the file system gives them (readdir's, unsorted). A link counts as what it points to.
// Empty optional when the folder cannot be read.
std::optional<std::vector<std::string>> list_directories(const std::string& path);
std::optional<std::vector<std::string>> list_files(const std::string& path);

std::optional<std::vector<std::uint8_t>> read_bytes(const std::string& path);
std::optional<std::string> read_text(const std::string& path);
std::optional<std::uint64_t> file_size(const std::string& path);

// Who may read a written file: everyone the process's umask allows, or the owner only (0600).
enum class Access { Shared, OwnerOnly };

// Writes the whole file atomically: into a temporary file beside it, synced, then renamed over
// the old one, so a reader or a crash sees either the old content or the new, never a part.
bool write_file(const std::string& path, const std::string& content, Access access = Access::Shared);
bool write_file(const std::string& path, const std::vector<std::uint8_t>& content,
                Access access = Access::Shared);

}  // namespace platform::files
