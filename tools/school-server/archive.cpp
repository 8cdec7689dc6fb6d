/*
 * Builds zip archives of folders on demand and hands out the cached file for as long as nothing in
 * those folders is newer. A request drops the sources that do not exist, then, under the cache's
 * lock, compares the archive's modification time with the newest time found by walking the rest.
 * When a build is due, the folders go into libzip in sorted order, under a temporary name that is
 * then renamed into place.
 */
#include "school-server/archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <ctime>

#include "platform/host/log.h"

namespace school_server {
namespace fs = std::filesystem;
namespace {

// Ordering looks at the time alone, seconds first and nanoseconds on a tie, so callers check
// `exists` before they compare.
struct Stamp {
  bool exists = false;
  struct timespec time = {};
  bool operator<(const Stamp& other) const {
    if (time.tv_sec != other.time.tv_sec) return time.tv_sec < other.time.tv_sec;
    return time.tv_nsec < other.time.tv_nsec;
  }
};

Stamp stamp_of(const fs::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return {};
  return Stamp{true, info.st_mtim};
}

// The newest change below the sources. Their parent folders count too: removing a whole exam
// folder changes only its parent.
Stamp newest_change(const std::vector<ArchiveSource>& sources) {
  Stamp newest;
  auto consider = [&](const fs::path& path) {
    Stamp s = stamp_of(path);
    if (s.exists && (!newest.exists || newest < s)) newest = s;
  };
  for (const auto& source : sources) {
    consider(source.folder.parent_path());
    consider(source.folder);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(source.folder, ec), end; !ec && it != end;
         it.increment(ec))
      consider(it->path());
  }
  return newest;
}

// The entries of one folder, folders before files, each list in name order, so that archives
// come out the same from the same folders.
std::vector<fs::directory_entry> sorted_entries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    bool a_dir = a.is_directory(), b_dir = b.is_directory();
    if (a_dir != b_dir) return a_dir;
    // Names compare character by character: "10.mp3" comes before "2.mp3".
    return a.path().filename() < b.path().filename();
  });
  return entries;
}

// Adds the folder under `name` and calls itself for subfolders: with the name "modulo1", a file
// 01.mp3 becomes "modulo1/01.mp3". A failure leaves the zip half filled, so the caller has to
// discard it.
bool add_folder(zip_t* zip, const fs::path& folder, const std::string& name) {
  if (zip_dir_add(zip, (name + "/").c_str(), ZIP_FL_ENC_UTF_8) < 0) return false;
  for (const auto& entry : sorted_entries(folder)) {
    std::string entry_name = name + "/" + entry.path().filename().string();
    if (entry.is_directory()) {
      if (!add_folder(zip, entry.path(), entry_name)) return false;
      continue;
    }
    if (!entry.is_regular_file()) continue;
    zip_source_t* source = zip_source_file(zip, entry.path().c_str(), 0, -1);
    if (!source) return false;
    zip_int64_t index = zip_file_add(zip, entry_name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // libzip takes over the source only when the add succeeds; otherwise it has to be freed
      // here.
      zip_source_free(source);
      return false;
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    Stamp s = stamp_of(entry.path());
    zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), s.time.tv_sec, 0);
  }
  return true;
}

}  // namespace

bool build_archive(const fs::path& target, const std::vector<ArchiveSource>& sources) {
  int error = 0;
  zip_t* zip = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  for (const auto& source : sources) {
    if (!add_folder(zip, source.folder, source.top)) {
      zip_discard(zip);
      return false;
    }
  }
  // libzip reads the files only now, so they must still be there, and a read or write error shows
  // up here.
  return zip_close(zip) == 0;
}

ArchiveCache::ArchiveCache(fs::path folder) : folder_(std::move(folder)) {}

std::optional<fs::path> ArchiveCache::archive(const std::string& name,
                                              const std::vector<ArchiveSource>& sources) {
  std::vector<ArchiveSource> present;
  for (const auto& source : sources)
    if (fs::is_directory(source.folder)) present.push_back(source);
  if (present.empty()) return std::nullopt;

  std::lock_guard lock(mutex_);
  fs::path target = folder_ / name;
  Stamp built = stamp_of(target);
  // Equal times count as up to date: an archive built at 100.5 s stays for a newest change at
  // 100.5 s and is rebuilt for one at 100.6 s.
  if (built.exists && !(built < newest_change(present))) return target;

  std::error_code ec;
  fs::create_directories(folder_, ec);
  // Built under another name and renamed: a transfer of the old archive keeps its own mapping.
  fs::path partial = folder_ / (name + ".part" + std::to_string(getpid()));
  if (!build_archive(partial, present)) {
    fs::remove(partial, ec);
    platform::log::error("ARCHIVE ::: could not build " + name);
    return std::nullopt;
  }
  // Both names are in one folder, so the rename swaps the file in a single step and callers do not
  // get a half-written archive.
  fs::rename(partial, target, ec);
  if (ec) {
    platform::log::error("ARCHIVE ::: could not place " + name + ": " + ec.message());
    return std::nullopt;
  }
  platform::log::info("ARCHIVE ::: built " + name);
  return target;
}

}  // namespace school_server
