#pragma once
// Zip extraction fed while the archive arrives, so that it is never written whole: the owner hands
// the bytes over as they come (a transfer's body), a thread of its own unpacks them entry by entry
// from the local headers, and at the end the central directory is checked against what was
// written (names, methods, sizes, CRCs and where each entry began) before the result turns Ok.
//
// Stored and deflated entries are unpacked as they stream, zip64 extra fields and data
// descriptors included, each into a temporary name renamed when its CRC and sizes are checked.
// An entry that cannot be unpacked before the central directory is read (a stored entry whose
// sizes follow its data) makes the rest of the archive go to a temporary spool file in the output
// folder, unpacked from there once the central directory says where each entry ends. The spool
// file has no name (removed at once, kept open), so nothing of it stays after a kill.
//
// The safety rules are the extractor's own (zip_output.h, zip_bounds.h): an unsafe name or one
// leaving the output folder, a compression ratio of a bomb, data past its declared size, an entry
// larger than the free space, a link entry, a central directory that disagrees with the entries
// or records overlapping ones fail the extraction; what it created then goes again, and nothing
// is written outside the output folder. Link entries show only in the central directory: until
// then such an entry is a plain file inside the output folder.
//
// The queue between the feeding thread and the extraction holds kQueueBytes at most: the feeder
// asks has_room() and holds its bytes back (a transfer pauses) while it is full, so neither waits
// for the other.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/zip_extract.h"

namespace platform {

class ZipStream {
  struct Token {
    explicit Token() = default;
  };

 public:
  // Bytes queued for the extraction at most (the last chunk handed over may go beyond).
  static constexpr std::size_t kQueueBytes = 16 << 20;

  // Starts the extraction thread into output_folder (created when missing) and returns at once.
  static std::unique_ptr<ZipStream> start(std::string output_folder);

  // Asks a running extraction to stop, then waits for its thread.
  ~ZipStream();
  explicit ZipStream(Token, std::string output_folder) : output_folder_(std::move(output_folder)) {}
  ZipStream(const ZipStream&) = delete;
  ZipStream& operator=(const ZipStream&) = delete;

  // The feeding side: one thread at a time (a transfer's, handed on with a lock between two
  // transfers). has_room(), flush(), done() and failed() may be called from any thread.
  // Whether the queue takes more bytes now.
  bool has_room() const { return queued_bytes_.load(std::memory_order_relaxed) < kQueueBytes; }
  // Hands the archive's next bytes over; false when the extraction takes no more (it failed or
  // the input has ended): result() and error() say why once done().
  bool feed(const char* data, std::size_t size);
  // Lets the extraction take what is queued now without waiting for more: the input pauses
  // (a transfer broke and waits to resume).
  void flush();
  // The archive comes again from its first byte (it changed on the server): what was unpacked goes.
  void restart();
  // The last byte has been fed: the central directory is checked and the extraction ends.
  void end_of_input();
  // The archive's bytes handed over since the start (or the last restart).
  std::uint64_t bytes_fed() const { return fed_; }

  bool done() const { return done_.load(std::memory_order_acquire); }
  // Ended without success, before the end of input or after it.
  bool failed() const { return failed_.load(std::memory_order_acquire); }
  // ZipResult::Running until done(), then the final code.
  int result() const;
  // "" until done(), and "" after success.
  std::string error() const;

  std::int32_t entries_done() const { return counters_.entries_done.load(); }
  // Known once the central directory has been read; until then the entries met so far.
  std::int32_t entries_total() const;
  std::uint64_t bytes_done() const { return counters_.bytes_done.load(); }
  // Known once the central directory has been read; until then the bytes written so far.
  std::uint64_t bytes_total() const;

  // Asks the extraction to stop at its next chunk; the result becomes Cancelled unless it had ended.
  void cancel();
  // Blocks until the extraction has ended. Call it after end_of_input() or cancel().
  void wait();

 private:
  struct Item {
    enum class Kind { Bytes, Restart, End } kind = Kind::Bytes;
    std::vector<unsigned char> bytes;
  };
  void push(Item item);
  void recycle(std::vector<unsigned char> bytes);
  void run();
  void finish(int code, std::string message);

  std::string output_folder_;
  ZipCounters counters_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Item> queue_;  // under mutex_
  bool markers_ = false;     // under mutex_: the queue holds a Restart or End
  bool flush_ = false;       // under mutex_: take what is queued, however little
  std::vector<std::vector<unsigned char>> spare_;  // under mutex_: emptied items to fill again
  std::atomic<std::size_t> queued_bytes_ = 0;
  std::uint64_t fed_ = 0;      // feeding side only
  bool input_ended_ = false;   // feeding side only
  int result_ = ZipResult::Running;  // written by the worker before done_ is set
  std::string error_;
  std::atomic<bool> failed_ = false;
  std::atomic<bool> done_ = false;
  std::thread worker_;
};

}  // namespace platform
