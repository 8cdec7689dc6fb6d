#pragma once
// Where the entries of an archive land, shared by the extractor of archive files and the one fed
// straight from a transfer: the output folder and each entry's place in it (never outside), the
// free space, the folders and files an extraction creates (so that a failure can take them back),
// and a file written under a temporary name until it is complete.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform::zip_output {

// The output folder made absolute, with existing links resolved and no final "/".
std::filesystem::path canonical_root(const std::string& output_folder, std::error_code& error);

struct Target {
  std::filesystem::path path;  // canonical, inside the root
  bool is_folder = false;
};
// Where the stored name lands below root; nullopt when the name is unsafe (absolute, a drive
// letter, a ".." component) or leads out of root through an existing link.
std::optional<Target> entry_target(const std::filesystem::path& root, const std::string& name);

// Free bytes for an unprivileged writer on the file system that holds `folder` or, while it does
// not exist yet, its nearest existing parent.
std::optional<std::uint64_t> free_bytes(std::filesystem::path folder);

bool write_fully(int fd, const char* data, std::size_t length);

// What an extraction created, so that a failure can take it back: files and folders that were
// not there before (replaced files stay replaced).
struct Created {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> folders;  // parents before children

  void undo();
};

// Creates the folder and its missing parents; false and the reason in *error when it cannot.
bool make_folder(const std::filesystem::path& folder, Created& created, std::string* error);

// A file written under a temporary name in its target's folder and renamed onto the target when
// complete, so a corrupt or cut entry never appears under its final name.
class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile() { abandon(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // False and the reason in *error when the temporary file cannot be made.
  bool open(const std::filesystem::path& target, std::string* error);
  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Writes the bytes; false (errno set) when they could not all be written.
  bool write(const char* data, std::size_t length) { return write_fully(fd_, data, length); }
  // Closes the file and puts it in place; false and the reason in *error when that fails.
  bool commit(Created& created, std::string* error);
  // Closes and removes the temporary file, if one is open.
  void abandon();

 private:
  int fd_ = -1;
  std::filesystem::path target_;
  std::string temporary_;
};

}  // namespace platform::zip_output
