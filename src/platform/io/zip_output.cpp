/*
 * Places archive entries on disk below one root folder and records what is new there, so that it
 * can be removed again. entry_target() measures each stored name against the root from
 * canonical_root(). make_folder() and PendingFile::commit() add to a shared Created, which undo()
 * empties. A PendingFile goes through open(), writes and commit(), and abandon() drops one left
 * uncommitted.
 */
#include "platform/io/zip_output.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/io/zip_entry_path.h"

namespace platform::zip_output {
namespace fs = std::filesystem;

namespace {

// Compares whole components, so /outer/x is not within /out although the text begins the same;
// root itself counts as within.
bool is_within(const fs::path& root, const fs::path& candidate) {
  auto [root_end, ignored] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
  return root_end == root.end();
}

bool fail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

}  // namespace

fs::path canonical_root(const std::string& output_folder, std::error_code& error) {
  // A final slash can leave an empty last component, which no path below the root would match in
  // is_within(); a lone "/" is kept.
  std::string folder = output_folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return fs::weakly_canonical(fs::absolute(folder, error), error);
}

std::optional<Target> entry_target(const fs::path& root, const std::string& name) {
  const std::optional<EntryPath> path = safe_entry_path(name);
  if (!path) return std::nullopt;
  std::error_code error;
  Target target{fs::weakly_canonical(root / path->relative, error), path->is_folder};
  if (error || !is_within(root, target.path)) return std::nullopt;
  return target;
}

std::optional<std::uint64_t> free_bytes(fs::path folder) {
  struct statvfs info {};
  while (::statvfs(folder.c_str(), &info) != 0) {
    if (errno != ENOENT || !folder.has_relative_path()) return std::nullopt;
    folder = folder.parent_path();
  }
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

bool write_fully(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

void Created::undo() {
  std::error_code error;
  for (const fs::path& file : files) fs::remove(file, error);
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    fs::remove(*folder, error);  // only when empty: it may hold what was there before
  }
  files.clear();
  folders.clear();
}

bool make_folder(const fs::path& folder, Created& created, std::string* error) {
  std::error_code code;
  std::vector<fs::path> missing;
  for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, code)); at = at.parent_path()) {
    missing.push_back(at);
    if (!at.has_relative_path()) break;
  }
  fs::create_directories(folder, code);
  if (code) return fail(error, code.message());
  // missing was gathered from the child up, so /out/a, /out is added as /out, /out/a.
  created.folders.insert(created.folders.end(), missing.rbegin(), missing.rend());
  return true;
}

bool PendingFile::open(const fs::path& target, std::string* error) {
  abandon();
  target_ = target;
  // The same folder keeps both names on one file system, so the rename in commit() replaces the
  // target in one step.
  temporary_ = (target.parent_path() / ".estante-unzip-XXXXXX").string();
  fd_ = ::mkstemp(temporary_.data());
  return fd_ >= 0 || fail(error, std::strerror(errno));
}

bool PendingFile::commit(Created& created, std::string* error) {
  bool ok = ::fchmod(fd_, 0644) == 0 || fail(error, std::strerror(errno));
  // Closed even when fchmod failed, and before the rename, since close can still report a write
  // error.
  if (::close(fd_) != 0 && ok) ok = fail(error, std::strerror(errno));
  fd_ = -1;
  std::error_code code;
  // Must be asked before the rename, after which the target exists either way.
  const bool existed = fs::exists(fs::symlink_status(target_, code));
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) ok = fail(error, std::strerror(errno));
  if (!ok) {
    ::unlink(temporary_.c_str());
  } else if (!existed) {
    created.files.push_back(target_);
  }
  return ok;
}

void PendingFile::abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
  fd_ = -1;
}

}  // namespace platform::zip_output
