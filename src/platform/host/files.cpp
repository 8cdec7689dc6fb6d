/*
 * Wraps POSIX calls and std::filesystem into queries, listings, reads and writes that report
 * failure through their return value. Most queries go through stat_path(), which follows links;
 * the calls that remove, identify or measure an entry use lstat and see the link itself. Both
 * listings share list(), both readers share read_whole(), and both write_file() overloads end in
 * write_atomically(), which builds a temporary file and renames it into place. The only state kept
 * between calls is the counter behind the temporary names.
 */
#include "platform/host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace platform::files {
namespace fs = std::filesystem;

namespace {

// Follows links, so a link whose target is gone counts as missing for the callers of this helper.
bool stat_path(const std::string& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

enum class EntryKind { Directory, File, Other };

// The type readdir reports usually settles it without a further call. Only links, and entries
// whose file system reports no type, cost a stat; a dangling link then becomes Other and appears
// in neither listing.
EntryKind kind_of(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) return EntryKind::Directory;
  if (entry.d_type == DT_REG) return EntryKind::File;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return EntryKind::Other;
  struct stat info {};
  if (!stat_path(folder + "/" + entry.d_name, info)) return EntryKind::Other;
  if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
  return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
}

std::optional<std::vector<std::string>> list(const std::string& path, EntryKind wanted) {
  DIR* folder = ::opendir(path.c_str());
  if (!folder) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (kind_of(path, *entry) == wanted) names.push_back(std::move(name));
  }
  ::closedir(folder);
  return names;
}

template <typename Bytes>
std::optional<Bytes> read_whole(const std::string& path) {
  // Tested before opening, so that a folder is refused and a named pipe cannot block the open.
  if (!is_file(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  Bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

// write() may accept only part of the data: if 4096 of 10000 bytes go out, the next round starts
// at byte 4096 with 5904 left. Size 0 succeeds without a call.
bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    // Interrupted by a signal before anything was written; the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A name beside the target that no other writer of this process or another one picks.
std::string temporary_name(const std::string& path) {
  // The process number separates processes and the counter separates calls within one, across
  // threads too.
  static std::atomic<unsigned> counter{0};
  return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

// A rename is recorded in the folder, so the folder needs its own fsync for the new name to
// survive a power cut. Failure is ignored because the new file is already in place by then. A path
// without a folder part syncs ".".
void sync_parent_folder(const std::string& path) {
  std::string parent = fs::path(path).parent_path().string();
  int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The order matters: write, fsync, close, then rename. Renaming earlier could leave the target's
// name on content that had not reached the device. The target is replaced by a new file, so it
// gets a new inode and the mode chosen here, not those of the old file.
bool write_atomically(const std::string& path, const char* data, size_t size, Access access) {
  const std::string temporary = temporary_name(path);
  const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
  // O_EXCL makes an existing temporary name an error instead of overwriting it. That failure
  // returns before the unlink below, so a file this call did not create is not removed.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return false;
  // An owner-only file is exactly 0600: the umask may only take bits away, and could take too many.
  bool ok = (access != Access::OwnerOnly || ::fchmod(fd, 0600) == 0) && write_all(fd, data, size) &&
            ::fsync(fd) == 0;
  // close() comes first in the expression so that the descriptor is released even after a failed
  // write; its own error also counts.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  sync_parent_folder(path);
  return true;
}

}  // namespace

bool exists(const std::string& path) {
  struct stat info {};
  return stat_path(path, info);
}

bool is_directory(const std::string& path) {
  struct stat info {};
  return stat_path(path, info) && S_ISDIR(info.st_mode);
}

bool is_file(const std::string& path) {
  struct stat info {};
  return stat_path(path, info) && S_ISREG(info.st_mode);
}

// Success is judged by the folder being there afterwards, so an existing folder, or a link to one,
// passes.
bool create_directories(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  return !error && is_directory(path);
}

bool remove_all(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
  return !error;
}

// lstat lets a link be removed itself, even one that points to a folder. A real folder is refused,
// and a missing path gives false, unlike remove_all().
bool remove_file(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

Exchange exchange(const std::string& a, const std::string& b) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return Exchange::Done;
  // errno separates a missing feature from a real failure: a missing entry (ENOENT), for example,
  // is Failed, so a caller may fall back to another method only on Unsupported.
  return errno == EINVAL || errno == ENOSYS || errno == ENOTSUP ? Exchange::Unsupported : Exchange::Failed;
}

// Gives a link's own inode, not its target's. Inode numbers are unique only within one file
// system, so compare identities from the same one.
std::optional<std::uint64_t> identity(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_ino);
}

std::optional<std::uint64_t> free_space(const std::string& path) {
  struct statvfs room {};
  if (::statvfs(path.c_str(), &room) != 0) return std::nullopt;
  // f_bavail leaves out the blocks reserved for root and is counted in units of f_frsize: 1000
  // blocks of 4096 bytes give 4096000. Both are widened before multiplying so that a 32-bit
  // product cannot overflow.
  return static_cast<std::uint64_t>(room.f_bavail) * static_cast<std::uint64_t>(room.f_frsize);
}

std::uint64_t disk_usage(const std::vector<std::string>& paths) {
  // Shared by all the paths, so overlapping trees are not counted twice either. The device is part
  // of the key because inode numbers repeat between file systems.
  std::set<std::pair<dev_t, ino_t>> seen;  // every entry once, whichever link reached it
  std::uint64_t total = 0;
  auto count = [&](const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !seen.emplace(info.st_dev, info.st_ino).second) return;
    // st_blocks is in units of 512 bytes whatever the file system's block size: a one-byte file
    // holding a 4096-byte block has 8 and counts 4096.
    total += static_cast<std::uint64_t>(info.st_blocks) * 512;
  };
  for (const std::string& path : paths) {
    count(path);
    std::error_code error;
    // symlink_status does not follow the link, so a link to a folder counts as itself and its
    // target is not walked.
    if (!fs::is_directory(fs::symlink_status(path, error))) continue;
    // Folders that may not be read are skipped; another error ends the walk of this path and keeps
    // what was counted so far.
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
      count(it->path().string());
  }
  return total;
}

// Rewrites the file in place, unlike write_file(): the old content goes at open, and an existing
// file keeps its inode and mode.
bool write_file_synced(const std::string& path, const std::string& content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* data = content.data();
  std::size_t left = content.size();
  bool ok = true;
  while (ok && left > 0) {
    const auto n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, otherwise the loop could spin without progress.
    ok = n > 0;
    if (ok) {
      data += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  // fsync and close stand first in their expressions so that both run even after a failed write.
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

std::optional<std::vector<std::string>> list_directories(const std::string& path) {
  return list(path, EntryKind::Directory);
}

std::optional<std::vector<std::string>> list_files(const std::string& path) {
  return list(path, EntryKind::File);
}

std::optional<std::vector<std::uint8_t>> read_bytes(const std::string& path) {
  return read_whole<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> read_text(const std::string& path) { return read_whole<std::string>(path); }

std::optional<std::uint64_t> file_size(const std::string& path) {
  struct stat info {};
  if (!stat_path(path, info) || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool write_file(const std::string& path, const std::string& content, Access access) {
  return write_atomically(path, content.data(), content.size(), access);
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& content, Access access) {
  return write_atomically(path, reinterpret_cast<const char*>(content.data()), content.size(), access);
}

bool create_private_folder(const std::string& path) {
  // chmod follows the creation because the umask shapes the mode of a new folder, and an existing
  // one may have any mode.
  return create_directories(path) && ::chmod(path.c_str(), 0700) == 0;
}

bool make_private_file(const std::string& path) {
  // Without O_TRUNC an existing file keeps its content. O_NONBLOCK keeps the open from waiting on
  // a named pipe that has no reader.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return false;
  struct stat info {};
  // Checked and changed through the descriptor, so both act on the very file that was opened, even
  // if the path is renamed meanwhile.
  const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

// Best effort: nothing is reported, and a file whose mode cannot be changed does not stop the
// others.
void restrict_to_owner(const std::string& folder, const std::vector<std::string>& name_prefixes) {
  ::chmod(folder.c_str(), 0700);
  const std::optional<std::vector<std::string>> names = list_files(folder);
  if (!names) return;
  for (const std::string& name : *names) {
    for (const std::string& prefix : name_prefixes) {
      // A prefix also catches companion files: "data.db" matches "data.db-wal". An empty prefix
      // matches every name.
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string path = folder + "/" + name;
      struct stat info {};
      // Never through a link: it could point at any file of the user's.
      if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) != 0600) {
        ::chmod(path.c_str(), 0600);
      }
      break;
    }
  }
}

}  // namespace platform::files
