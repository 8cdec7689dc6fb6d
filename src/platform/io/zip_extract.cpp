// libzip backend of the zip extraction. Two passes over the central directory: the first checks
// every entry and adds up the sizes, the second writes. Nothing touches the disk before the first
// pass has accepted the whole archive. Besides libzip's reading, the first pass reads the
// archive's records itself (zip_bounds.h): libzip trusts the central directory, so entries
// sharing one data block, local headers that disagree with it and compression ratios of a bomb
// are ours to see.

#include "platform/io/zip_extract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/host/log.h"
#include "platform/io/zip_bounds.h"
#include "platform/io/zip_output.h"

namespace platform {
namespace fs = std::filesystem;
using zip_output::Created;

namespace {

// write_archive allocates one buffer of this size and reuses it for every entry; it also caps how
// much is read between two looks at the cancel flag.
constexpr std::size_t kChunkBytes = 1 << 20;

// A default Outcome is a success, so the checks below return {} when they find nothing to refuse.
// The message stays empty unless fail() built the value.
struct Outcome {
  int code = ZipResult::Ok;
  std::string message;
  bool ok() const { return code == ZipResult::Ok; }
};

Outcome fail(int code, std::string message) { return Outcome{code, std::move(message)}; }

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }  // read only: nothing to save
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// What the first pass hands to the second: write_archive works from these fields alone and does
// not consult the archive's records again.
struct PlannedEntry {
  zip_uint64_t index = 0;
  std::string name;  // as stored, for messages
  fs::path target;   // canonical, inside the output folder
  bool is_folder = false;
  std::uint64_t size = 0;  // declared uncompressed size; the data may not run past it
};

// Owns a descriptor and closes it once; copying is deleted because two owners would close the same
// number twice. A failed open's -1 may be passed in, and the destructor then does nothing.
class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The archive as our own reading of its records sees it, for the first pass's checks.
struct ArchiveRecords {
  zip_bounds::CentralDirectory directory;
  // Borrowed from the FileCloser in extract(), which closes it; this struct must not outlive that
  // object.
  int fd = -1;
  std::uint64_t file_size = 0;
  // Grows as the entries are checked, so each entry is compared with those before it, and every
  // pair has been compared once the pass ends.
  zip_bounds::ExtentTracker extents;
};

std::string errno_text(int error_number) { return std::strerror(error_number); }

std::string zip_code_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // Copied into a std::string before zip_error_fini, which releases the text that
  // zip_error_strerror points to.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

bool is_link_entry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  // The upper 16 bits hold the UNIX mode: attributes of 0xA1FF0000 shift down to 0xA1FF, octal
  // 0120777, whose type bits are those of a symbolic link. Archives written on another system give
  // those bits no such meaning, hence the test of the system first.
  return system == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

// Run in the first pass so that an entry that cannot be decoded fails the extraction before
// anything is written. libzip fills a stat field only when its bit in valid is set, so each field
// is tested behind its bit.
Outcome check_readable(const zip_stat_t& stat) {
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    return fail(ZipResult::ReadFailed, std::string("encrypted entry: ") + stat.name);
  }
  // The 0 asks whether libzip can decompress the method; a nonzero value would ask about
  // compressing.
  if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0)) {
    return fail(ZipResult::ReadFailed, std::string("unsupported compression: ") + stat.name);
  }
  return {};
}

// The entry as libzip reads it must be the one our records describe, its local header must agree,
// its data may not overlap another entry's, and its ratio must be one of real content.
Outcome check_records(zip_t* archive, const zip_stat_t& stat, ArchiveRecords& records,
                      const std::string& name) {
  // The index is in range because read_records has already required both readings to hold the same
  // number of entries.
  const zip_bounds::CentralRecord& record = records.directory.records.at(stat.index);
  // The raw form is needed because our record keeps the bytes as stored, while libzip's default
  // may convert the name to UTF-8 and make a sound entry look different.
  const char* raw_name = zip_get_name(archive, stat.index, ZIP_FL_ENC_RAW);
  // raw_name is a C string, so a stored name with a zero byte inside compares as longer than
  // libzip's view of it and is refused here.
  if (raw_name == nullptr || record.name != raw_name || !(stat.valid & ZIP_STAT_SIZE) ||
      !(stat.valid & ZIP_STAT_COMP_SIZE) || stat.size != record.size ||
      stat.comp_size != record.compressed_size) {
    return fail(ZipResult::Inconsistent, "central directory read two ways: " + name);
  }
  std::string error;
  const std::optional<zip_bounds::LocalHeader> local =
      zip_bounds::read_local_header(records.fd, record.local_offset, records.file_size, &error);
  if (!local) return fail(ZipResult::Inconsistent, name + ": " + error);
  if (!zip_bounds::local_matches_central(*local, record)) {
    return fail(ZipResult::Inconsistent, "local header disagrees with the central directory: " + name);
  }
  const std::uint64_t data_end = local->data_offset + record.compressed_size;
  // The first test catches a sum that wrapped: an offset of 100 plus a size of 2^64 - 50 gives 50.
  // The range added starts at the local header, not at the data, so headers are covered too: after
  // an entry occupying [0, 140), one whose header is at 100 is refused, and one at 140 is accepted
  // because the end is exclusive.
  if (data_end < local->data_offset || data_end > records.directory.offset ||
      !records.extents.add(record.local_offset, data_end)) {
    return fail(ZipResult::Inconsistent, "entry data overlaps another entry: " + name);
  }
  // With 1,000 compressed bytes, a size of 2,000,000 is refused at 2000:1, while 1,000,000 passes
  // because it lies below the grace size of 1,048,576.
  if (zip_bounds::ratio_exceeded(record.size, record.compressed_size)) {
    return fail(ZipResult::TooLarge, "compression ratio of a bomb: " + name);
  }
  return {};
}

// Fills `entry` step by step, so after a failure it is only partly set and the caller drops the
// plan. The order of the checks decides which code is reported: an encrypted entry with an unsafe
// name yields UnsafeEntry, since the name is judged before readability.
Outcome plan_entry(zip_t* archive, zip_uint64_t index, const fs::path& root, ArchiveRecords& records,
                   PlannedEntry& entry) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
      !(stat.valid & ZIP_STAT_INDEX)) {
    return fail(ZipResult::ReadFailed, "unreadable entry " + std::to_string(index));
  }
  entry.index = index;
  entry.name = stat.name;
  if (Outcome checked = check_records(archive, stat, records, entry.name); !checked.ok()) {
    return checked;
  }
  if (is_link_entry(archive, index)) return fail(ZipResult::LinkEntry, "link entry: " + entry.name);
  const std::optional<zip_output::Target> target = zip_output::entry_target(root, entry.name);
  if (!target) return fail(ZipResult::UnsafeEntry, "unsafe entry name: " + entry.name);
  entry.target = target->path;
  entry.is_folder = target->is_folder;
  if (Outcome readable = check_readable(stat); !readable.ok()) return readable;
  entry.size = stat.size;
  // The second pass never reads a folder's data, so a size here would enter bytes_total without
  // ever reaching bytes_done.
  if (entry.is_folder && entry.size != 0) {
    return fail(ZipResult::Inconsistent, "folder entry with data: " + entry.name);
  }
  return {};
}

// The bytes the plan adds to the disk: files it replaces give theirs back.
std::uint64_t bytes_needed(const std::vector<PlannedEntry>& plan) {
  std::uint64_t needed = 0;
  for (const PlannedEntry& entry : plan) {
    std::error_code error;
    const std::uintmax_t existing = entry.is_folder ? 0 : fs::file_size(entry.target, error);
    // A 100-byte entry over an existing 60-byte file adds 40; over a 150-byte file it adds 0, the
    // min keeping the unsigned subtraction from wrapping. A target whose size cannot be read,
    // usually because it does not exist yet, counts as 0.
    needed += entry.size - std::min<std::uint64_t>(entry.size, error ? 0 : existing);
  }
  return needed;
}

Outcome check_totals(const std::vector<PlannedEntry>& plan, const ArchiveRecords& records,
                     const fs::path& root, std::uint64_t bytes_total) {
  // Catches what the grace size lets through entry by entry: 1,000 entries of 1,000,000 bytes each
  // pass alone, but together in a 2,000,000-byte archive they make 500:1.
  if (zip_bounds::ratio_exceeded(bytes_total, records.file_size)) {
    return fail(ZipResult::TooLarge, "compression ratio of a bomb for the whole archive");
  }
  const std::optional<std::uint64_t> free = zip_output::free_bytes(root);
  const std::uint64_t needed = bytes_needed(plan);
  // A plan that needs exactly the free space passes; when the free space could not be determined,
  // this test is skipped.
  if (free && needed > *free) {
    return fail(ZipResult::TooLarge, "needs " + std::to_string(needed) + " bytes, " +
                                         std::to_string(*free) + " free");
  }
  return {};
}

Outcome read_records(const std::string& archive_path, ArchiveRecords& records, zip_t* archive) {
  struct stat info {};
  // Asks the open descriptor rather than the path, so the size belongs to the very file the
  // records are read from.
  if (::fstat(records.fd, &info) != 0) {
    return fail(ZipResult::OpenFailed, archive_path + ": " + errno_text(errno));
  }
  records.file_size = static_cast<std::uint64_t>(info.st_size);
  std::string error;
  std::optional<zip_bounds::CentralDirectory> directory =
      zip_bounds::read_central_directory(records.fd, records.file_size, &error);
  if (!directory) return fail(ZipResult::Inconsistent, archive_path + ": " + error);
  // This equality lets check_records use libzip's index for our records. A negative count from
  // libzip becomes a huge unsigned number and fails here too.
  if (directory->records.size() != static_cast<std::uint64_t>(zip_get_num_entries(archive, 0))) {
    return fail(ZipResult::Inconsistent, archive_path + ": entry counts differ");
  }
  records.directory = std::move(*directory);
  return {};
}

// First pass: every entry is checked; the totals are known at its end.
Outcome plan_archive(zip_t* archive, const fs::path& root, ArchiveRecords& records,
                     std::vector<PlannedEntry>& plan, ZipCounters& counters) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return fail(ZipResult::OpenFailed, "no entry count");
  // Published before the checks, while bytes_total is stored only after the whole plan is
  // accepted; a poller can therefore see a number of entries while bytes_total is still 0.
  counters.entries_total.store(static_cast<std::int32_t>(count));
  std::uint64_t bytes_total = 0;
  // Sized up front so that plan_entry fills slots in place and a slot's position equals the
  // entry's index.
  plan.resize(static_cast<std::size_t>(count));
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    Outcome outcome = plan_entry(archive, index, root, records, plan[index]);
    if (!outcome.ok()) return outcome;
    bytes_total += plan[index].size;
  }
  if (Outcome totals = check_totals(plan, records, root, bytes_total); !totals.ok()) return totals;
  counters.bytes_total.store(bytes_total);
  return {};
}

// Streams one entry into an open temporary file.
Outcome copy_entry(zip_t* archive, const PlannedEntry& entry, int fd, std::vector<char>& buffer,
                   ZipCounters& counters) {
  zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
  if (file == nullptr) {
    return fail(ZipResult::ReadFailed, entry.name + ": " + zip_strerror(archive));
  }
  Outcome outcome;
  zip_bounds::EntryBound bound(entry.size);
  while (outcome.ok()) {
    // Relaxed order is enough, as the flag stands alone and no other data is published through it.
    if (counters.cancel_requested.load(std::memory_order_relaxed)) {
      outcome = fail(ZipResult::Cancelled, "cancelled");
      break;
    }
    // For a declared size of 10 the first request is 11 bytes. Once 10 have arrived the next asks
    // for 1: a result of 0 confirms the end, and a byte means the data runs on. Reading up to that
    // 0 also lets libzip reach its CRC check, whose failure shows as a negative result.
    const zip_int64_t read = zip_fread(file, buffer.data(), bound.next_read(buffer.size()));
    if (read < 0) {
      outcome = fail(ZipResult::ReadFailed, entry.name + ": " + zip_file_strerror(file));
    } else if (read == 0) {
      if (!bound.complete()) outcome = fail(ZipResult::ReadFailed, entry.name + ": data cut short");
      break;
    } else if (!bound.add(static_cast<std::uint64_t>(read))) {
      // The count comes before the write, so a chunk that crosses the declared size is not written
      // to the file.
      outcome = fail(ZipResult::TooLarge, entry.name + ": data runs past its declared size");
    } else if (!zip_output::write_fully(fd, buffer.data(), static_cast<std::size_t>(read))) {
      outcome = fail(ZipResult::WriteFailed, entry.name + ": " + errno_text(errno));
    } else {
      counters.bytes_done.fetch_add(static_cast<std::uint64_t>(read), std::memory_order_relaxed);
    }
  }
  // Runs on every way out of the loop. Its code is used only when nothing failed earlier, so that
  // the first cause keeps its message.
  const int close_code = zip_fclose(file);
  if (outcome.ok() && close_code != 0) {
    outcome = fail(ZipResult::ReadFailed, entry.name + ": " + zip_code_text(close_code));
  }
  return outcome;
}

// Writes one file entry under a temporary name in its folder and renames it when complete.
Outcome write_file_entry(zip_t* archive, const PlannedEntry& entry, std::vector<char>& buffer,
                         ZipCounters& counters, Created& created) {
  zip_output::PendingFile file;
  std::string error;
  if (!file.open(entry.target, &error)) return fail(ZipResult::WriteFailed, entry.name + ": " + error);
  Outcome outcome = copy_entry(archive, entry, file.fd(), buffer, counters);
  // Reached with an ok outcome only after copy_entry saw the end of the data at exactly the
  // declared size; until commit, the target keeps whatever it held.
  if (outcome.ok() && !file.commit(created, &error)) outcome = fail(ZipResult::WriteFailed, entry.name + ": " + error);
  return outcome;
}

// `name` serves the message only: the folder may be the parent of the entry being written rather
// than the entry itself.
Outcome make_folder(const fs::path& folder, const std::string& name, Created& created) {
  std::string error;
  if (!zip_output::make_folder(folder, created, &error)) return fail(ZipResult::WriteFailed, name + ": " + error);
  return {};
}

// Second pass: folders and files, in archive order; on a failure, what it created goes again.
Outcome write_archive(zip_t* archive, const fs::path& root, const std::vector<PlannedEntry>& plan,
                      ZipCounters& counters) {
  // Shared by all entries, since a late failure must also take back what earlier entries created;
  // the output folder goes through the same record.
  Created created;
  Outcome outcome = make_folder(root, root.string(), created);
  std::vector<char> buffer(kChunkBytes);
  for (const PlannedEntry& entry : plan) {
    if (!outcome.ok()) break;
    // Needed beside the check in copy_entry because folder entries never get there. A cancel that
    // arrives after the last entry's final check changes nothing, and the result stays Ok.
    if (counters.cancel_requested.load()) {
      outcome = fail(ZipResult::Cancelled, "cancelled");
      break;
    }
    // An archive need not list its folders, or may list them after their files: "a/b.txt" alone
    // still needs "a" first.
    outcome = make_folder(entry.is_folder ? entry.target : entry.target.parent_path(), entry.name,
                          created);
    if (outcome.ok() && !entry.is_folder) {
      outcome = write_file_entry(archive, entry, buffer, counters, created);
    }
    // Folders count as well, so entries_done equals entries_total after a success.
    if (outcome.ok()) counters.entries_done.fetch_add(1);
  }
  if (!outcome.ok()) created.undo();
  return outcome;
}

Outcome extract(const std::string& archive_path, const std::string& output_folder,
                ZipCounters& counters) {
  int open_code = 0;
  // No ZIP_CHECKCONS: it refuses sound zip64 archives of the zip command. Our own reading of the
  // records (read_records, check_records) sees what it would have seen.
  ArchivePtr archive(zip_open(archive_path.c_str(), ZIP_RDONLY, &open_code));
  if (!archive) return fail(ZipResult::OpenFailed, archive_path + ": " + zip_code_text(open_code));
  if (output_folder.empty()) return fail(ZipResult::WriteFailed, "no output folder");
  std::error_code error;
  const fs::path root = zip_output::canonical_root(output_folder, error);
  if (error) return fail(ZipResult::WriteFailed, output_folder + ": " + error.message());
  FileCloser file(::open(archive_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd() < 0) return fail(ZipResult::OpenFailed, archive_path + ": " + errno_text(errno));
  ArchiveRecords records;
  records.fd = file.fd();
  if (Outcome outcome = read_records(archive_path, records, archive.get()); !outcome.ok()) {
    return outcome;
  }
  std::vector<PlannedEntry> plan;
  // Everything up to here only reads; write_archive must stay behind this return for a refused
  // archive to leave the disk untouched.
  if (Outcome outcome = plan_archive(archive.get(), root, records, plan, counters); !outcome.ok()) {
    return outcome;
  }
  return write_archive(archive.get(), root, plan, counters);
}

}  // namespace

// Returns string literals, so the pointer stays valid for the whole run; the default covers
// integers outside the enum.
const char* zip_result_name(int code) {
  switch (code) {
    case ZipResult::Running: return "running";
    case ZipResult::Ok: return "ok";
    case ZipResult::OpenFailed: return "open failed";
    case ZipResult::UnsafeEntry: return "unsafe entry";
    case ZipResult::LinkEntry: return "link entry";
    case ZipResult::WriteFailed: return "write failed";
    case ZipResult::ReadFailed: return "read failed";
    case ZipResult::Cancelled: return "cancelled";
    case ZipResult::StartFailed: return "start failed";
    case ZipResult::TooLarge: return "too large";
    case ZipResult::Inconsistent: return "inconsistent";
    default: return "unknown";
  }
}

int extract_zip(const std::string& archive_path, const std::string& output_folder,
                ZipCounters& counters, std::string* error) {
  Outcome outcome;
  // An exception leaving the worker thread's function would end the process through
  // std::terminate, so it is turned into a result code here.
  try {
    outcome = extract(archive_path, output_folder, counters);
  } catch (const std::exception& exception) {  // allocation failures and the like
    outcome = fail(ZipResult::WriteFailed, exception.what());
  }
  if (!outcome.ok()) {
    log::warn(std::string("ZIP ::: ") + zip_result_name(outcome.code) + " ::: " + outcome.message);
  }
  // Assigned after a success too, which replaces any text the caller's string still held.
  if (error != nullptr) *error = outcome.message;
  return outcome.code;
}

std::unique_ptr<ZipExtraction> ZipExtraction::start(std::string archive_path,
                                                    std::string output_folder) {
  auto extraction = std::make_unique<ZipExtraction>(Token{});
  // The worker keeps this raw pointer. It stays valid because the object can be neither copied nor
  // moved, and its destructor joins the thread before the members go.
  ZipExtraction* self = extraction.get();
  try {
    self->worker_ = std::thread([self, archive = std::move(archive_path),
                                 folder = std::move(output_folder)] { self->run(archive, folder); });
  } catch (const std::system_error& exception) {
    // No worker exists in this branch, so setting the fields from the calling thread cannot race.
    // The caller still gets an object, one that reports done at once with StartFailed.
    self->result_ = ZipResult::StartFailed;
    self->error_ = exception.what();
    self->done_.store(true, std::memory_order_release);
  }
  return extraction;
}

ZipExtraction::~ZipExtraction() {
  // Cancelling first keeps the wait short, as the worker stops at its next check. The join is
  // required: destroying a joinable std::thread calls std::terminate.
  cancel();
  wait();
}

void ZipExtraction::run(const std::string& archive_path, const std::string& output_folder) {
  result_ = extract_zip(archive_path, output_folder, counters_, &error_);
  // Must come last: result_ and error_ are plain fields, and this release store, paired with the
  // acquire load in done(), makes them visible to the polling thread.
  done_.store(true, std::memory_order_release);
}

// Looks at result_ only once done() is true; an earlier read would race with the worker's write.
// error() follows the same rule.
int ZipExtraction::result() const { return done() ? result_ : static_cast<int>(ZipResult::Running); }

std::string ZipExtraction::error() const { return done() ? error_ : std::string(); }

void ZipExtraction::wait() {
  // After a join, or when no thread was started, joinable() is false, so the destructor can call
  // this again after the owner already has.
  if (worker_.joinable()) worker_.join();
}

}  // namespace platform
