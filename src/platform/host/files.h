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
// Swaps two existing entries of one file system in one step (renameat2 with RENAME_EXCHANGE).
enum class Exchange { Done, Unsupported, Failed };  // Unsupported: the file system lacks it
Exchange exchange(const std::string& a, const std::string& b);
// The identity of a file or folder (its inode number; a rename keeps it), empty when missing.
std::optional<std::uint64_t> identity(const std::string& path);
// The bytes an ordinary user may still write on the file system that holds `path`; empty when
// it cannot be read.
std::optional<std::uint64_t> free_space(const std::string& path);
// The bytes the entries take on the device, as `du` counts them: the allocated blocks of every
// file, folder and link below each path (links not followed), a file with several links once.
// Missing paths count 0. Walks whole trees: keep it off the interface thread.
std::uint64_t disk_usage(const std::vector<std::string>& paths);
// Writes the whole text and flushes it to the device before returning, so that it survives a
// power cut or a kill that follows (a journal).
bool write_file_synced(const std::string& path, const std::string& content);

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

// The private data folder and the system's own files in it are the owner's alone, whatever the
// process's umask: the folder 0700, the files 0600.
//
// Creates the folder and its missing parents, then gives the folder itself (not its parents)
// mode 0700; false when it cannot be created.
bool create_private_folder(const std::string& path);
// Creates the file empty when it is missing (never through a link) and gives it mode 0600; false
// when it cannot. For files that a library then opens (a database, a log).
bool make_private_file(const std::string& path);
// Gives the folder mode 0700 and every regular file directly in it whose name begins with one of
// the prefixes mode 0600. Folders inside it are neither changed nor walked.
void restrict_to_owner(const std::string& folder, const std::vector<std::string>& name_prefixes);

}  // namespace platform::files
