#pragma once
// Zip extraction with progress counters and a result code, backed by libzip.
//
// The whole archive is checked before anything is written: an unsafe entry name (absolute, a
// drive letter, a ".." component, a path that leaves the output folder through an existing
// link), a link entry, entries whose data overlap, local headers that disagree with the central
// directory, a compression ratio of a bomb or a total beyond the free space fail the extraction
// with nothing written at all. Entries are streamed in 1 MiB chunks and stopped at their
// declared size, each file into a temporary name in its folder that is renamed when the entry is
// complete and its CRC checked, so a corrupt entry never appears under its final name. Files that
// already exist under an entry path are replaced; after a later failure the files and folders the
// extraction created are removed again (replaced files keep their new content).
//
// ZipExtraction runs one extraction on a worker thread of its own, the only blocking job of the
// system, so the frame loop keeps running; its owner polls done() and the counters each frame.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// Result codes; only Ok means every entry was written.
struct ZipResult {
  enum Code : int {
    Running = 0,      // the extraction has not ended yet
    Ok = 1,           // every entry was written
    OpenFailed = 2,   // the archive is missing, unreadable, truncated or not a zip archive
    UnsafeEntry = 3,  // an entry name would land outside the output folder
    LinkEntry = 4,    // an entry is a symbolic link
    WriteFailed = 5,  // a folder or file could not be created or written (disk full)
    ReadFailed = 6,   // an entry is corrupt (bad data or CRC), encrypted or of an unknown method
    Cancelled = 7,    // the owner asked the extraction to stop
    StartFailed = 8,  // no worker thread could be started
    TooLarge = 9,     // a bomb: a compression ratio above 200:1, more than the free space, or
                      // an entry's data running past its declared size
    Inconsistent = 10,  // entries sharing data, or local headers that disagree with the
                        // central directory
  };
};

// A short English name of a result code, for log lines.
const char* zip_result_name(int code);

// Counters the extractor updates while it runs; any thread may read them at any time.
struct ZipCounters {
  std::atomic<std::int32_t> entries_done = 0;
  std::atomic<std::int32_t> entries_total = 0;
  std::atomic<std::uint64_t> bytes_done = 0;   // uncompressed bytes written so far
  std::atomic<std::uint64_t> bytes_total = 0;  // uncompressed size of every entry
  std::atomic<bool> cancel_requested = false;  // checked between chunks
};

// Unpacks every entry of the archive below output_folder (created when missing; a final "/" is
// optional) and returns a ZipResult code. Blocks until done; error, when given, receives a short
// description of a failure (no secrets: names of files and the reader's message).
int extract_zip(const std::string& archive_path, const std::string& output_folder,
                ZipCounters& counters, std::string* error = nullptr);

class ZipExtraction {
  struct Token {
    explicit Token() = default;
  };

 public:
  // Starts the extraction on its own thread and returns at once.
  static std::unique_ptr<ZipExtraction> start(std::string archive_path, std::string output_folder);

  // Asks a running extraction to stop, then waits for its thread.
  ~ZipExtraction();
  explicit ZipExtraction(Token) {}  // only start() can make the token
  ZipExtraction(const ZipExtraction&) = delete;
  ZipExtraction& operator=(const ZipExtraction&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  // ZipResult::Running until done(), then the final code.
  int result() const;
  // "" until done(), and "" after success.
  std::string error() const;

  std::int32_t entries_done() const { return counters_.entries_done.load(); }
  std::int32_t entries_total() const { return counters_.entries_total.load(); }
  std::uint64_t bytes_done() const { return counters_.bytes_done.load(); }
  std::uint64_t bytes_total() const { return counters_.bytes_total.load(); }

  // Asks the worker to stop at its next chunk; the result becomes Cancelled unless it had ended.
  void cancel() { counters_.cancel_requested.store(true); }
  // Blocks until the extraction has ended. Call it from the owner's thread.
  void wait();

 private:
  void run(const std::string& archive_path, const std::string& output_folder);

  ZipCounters counters_;
  int result_ = ZipResult::Running;  // written by the worker before done_ is set
  std::string error_;
  std::atomic<bool> done_ = false;
  std::thread worker_;
};

}  // namespace platform
