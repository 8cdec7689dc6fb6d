// The streaming extractor: a reader that walks the archive's records as its bytes arrive (local
// header, data, data descriptor, ... then the central directory and the end records, which go to
// the spool file), and the thread that feeds it from the queue.

#include "platform/io/zip_stream.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>

#include "platform/host/log.h"
#include "platform/io/zip_bounds.h"
#include "platform/io/zip_output.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::size_t kOutputBytes = 256 << 10;
constexpr std::size_t kSpoolReadBytes = 1 << 20;
// Chunks handed over are joined up to this size, so that the queue holds few large items.
constexpr std::size_t kItemBytes = 1 << 20;
// The extraction sleeps until this much is queued (or the input ends, restarts or is flushed).
constexpr std::size_t kWakeBytes = 256 << 10;
// Limits what recycle() keeps: with items of kItemBytes, about 4 MiB stays allocated for reuse.
constexpr std::size_t kSpareItems = 4;

struct Outcome {
  int code = ZipResult::Ok;
  std::string message;
  bool ok() const { return code == ZipResult::Ok; }
};

Outcome fail(int code, std::string message) { return Outcome{code, std::move(message)}; }

std::string errno_text() { return std::strerror(errno); }

// An entry as it was met and written: its local header, with the CRC and sizes it turned out to
// have, for the check against the central directory.
struct Streamed {
  zip_bounds::LocalHeader header;
  // Set when a central record claims this entry, so that a second record with the same offset is
  // refused.
  bool matched = false;
};

// One entry being unpacked: what it must come to, and what it came to so far.
struct Entry {
  zip_bounds::LocalHeader header;
  std::uint64_t offset = 0;  // of its local header
  bool sizes_known = false;  // else they follow in a descriptor
  // Counts the bytes consumed, not those offered: the rest of a chunk belongs to the next record.
  std::uint64_t compressed_read = 0;
  std::uint32_t crc = 0;
  std::optional<zip_bounds::EntryBound> bound;  // when the size is known
  std::uint64_t written = 0;
  bool is_folder = false;
  // Stays closed for a folder entry. Destroying the Entry before commit() removes the temporary
  // file.
  zip_output::PendingFile file;
};

// One zlib state serves the whole reader; begin_entry() resets it for each deflated entry instead
// of allocating a new window. It cannot be copied, because the zlib state belongs to one z_stream
// and two owners would both free it.
class Inflater {
 public:
  // Negative window bits select raw deflate, the form used inside a zip: it has no zlib header or
  // checksum, so write_out() computes the CRC itself.
  Inflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ready_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  bool reset() { return ready_ && inflateReset(&stream_) == Z_OK; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_ = {};
  bool ready_ = false;
};

// A state machine driven by take(). Header leads to Data; Data goes back to Header through
// end_entry(), by way of Descriptor when the sizes follow the data. Spool begins at the first
// record that cannot be handled in passing and lasts until finish(). The order of calls is
// begin(), take() for each chunk, finish(). A failing method leaves what it created in place, so
// the owner must call undo().
class StreamReader {
 public:
  StreamReader(fs::path root, ZipCounters& counters) : root_(std::move(root)), counters_(counters) {}
  ~StreamReader() {
    if (spool_ >= 0) ::close(spool_);
  }
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;

  Outcome begin();
  Outcome take(const unsigned char* data, std::size_t size);
  Outcome finish();
  // Removes what was created; the reader is spent.
  void undo() {
    // Goes first: it removes the temporary file of an unfinished entry, which would otherwise keep
    // its folder from being empty when created_ removes it.
    entry_.reset();
    created_.undo();
  }

 private:
  enum class State { Header, Data, Descriptor, Spool };

  // Gathers bytes into record_ until it holds `wanted`; true when it does.
  bool gather(const unsigned char*& data, std::size_t& size, std::size_t wanted);
  Outcome take_header(const unsigned char*& data, std::size_t& size);
  Outcome begin_entry(zip_bounds::LocalHeader header, std::uint64_t offset);
  Outcome take_data(const unsigned char*& data, std::size_t& size);
  Outcome take_stored(const unsigned char*& data, std::size_t& size);
  Outcome take_deflated(const unsigned char*& data, std::size_t& size);
  Outcome write_out(const unsigned char* data, std::size_t size);
  Outcome end_data();
  Outcome take_descriptor(const unsigned char*& data, std::size_t& size);
  Outcome end_entry(std::uint32_t crc, std::uint64_t compressed, std::uint64_t size);
  Outcome start_spool(std::uint64_t at);
  Outcome spool(std::uint64_t at, const unsigned char* data, std::size_t size);
  Outcome unpack_spooled(const zip_bounds::CentralDirectory& directory);
  Outcome unpack_spooled_entry(const zip_bounds::CentralRecord& record, std::uint64_t limit);
  Outcome check_directory(const zip_bounds::CentralDirectory& directory);

  fs::path root_;
  ZipCounters& counters_;
  zip_output::Created created_;
  State state_ = State::Header;
  std::uint64_t offset_ = 0;  // of the next byte of the archive
  // Must be empty when a new record begins, because take_header() works out the record's offset
  // from the size of this buffer.
  std::vector<unsigned char> record_;  // a record gathered across chunks
  std::optional<Entry> entry_;
  Inflater inflater_;
  std::vector<unsigned char> output_ = std::vector<unsigned char>(kOutputBytes);
  std::map<std::uint64_t, Streamed> streamed_;  // by the offset of the local header
  // Bytes unpacked over all entries, weighed against offset_ in write_out().
  std::uint64_t written_ = 0;
  int spool_ = -1;
  std::uint64_t spool_start_ = 0;
  bool spooled_entries_ = false;  // the spool began at an entry, not at the central directory
};

// Has to come before take(), since start_spool() opens its file inside root_. If the root is new
// it goes into created_, so undo() removes it too.
Outcome StreamReader::begin() {
  std::string error;
  if (!zip_output::make_folder(root_, created_, &error)) return fail(ZipResult::WriteFailed, root_.string() + ": " + error);
  return {};
}

// Takes no byte beyond `wanted`, so what follows the record stays in the chunk: with 12 bytes held
// and 30 wanted, a chunk of 100 gives 18 and keeps 82. A record that is already long enough
// consumes nothing, which lets callers repeat their steps from the top on the next chunk.
bool StreamReader::gather(const unsigned char*& data, std::size_t& size, std::size_t wanted) {
  if (record_.size() >= wanted) return true;
  const std::size_t taken = std::min(size, wanted - record_.size());
  record_.insert(record_.end(), data, data + taken);
  data += taken;
  size -= taken;
  offset_ += taken;
  return record_.size() >= wanted;
}

// The steps advance data and size by reference, so one chunk may finish an entry and begin several
// more, and a record may equally span many chunks. In the Spool state the rest of the chunk is
// stored unparsed.
Outcome StreamReader::take(const unsigned char* data, std::size_t size) {
  Outcome outcome;
  while (size > 0 && outcome.ok()) {
    switch (state_) {
      case State::Header: outcome = take_header(data, size); break;
      case State::Data: outcome = take_data(data, size); break;
      case State::Descriptor: outcome = take_descriptor(data, size); break;
      case State::Spool:
        outcome = spool(offset_, data, size);
        offset_ += size;
        size = 0;
        break;
    }
  }
  return outcome;
}

// Gathers in three steps, as each tells how long the next is: the signature, the fixed part, then
// the whole header with its variable fields. When a chunk runs out it returns Ok, and the next
// call passes quickly through the steps already satisfied.
Outcome StreamReader::take_header(const unsigned char*& data, std::size_t& size) {
  if (!gather(data, size, 4)) return {};
  // Stays the same however the header is split: with 10 bytes gathered from byte 1000 on, offset_
  // is 1010 and this gives 1000.
  const std::uint64_t at = offset_ - record_.size();
  const std::uint32_t signature = zip_bounds::signature_at(record_.data());
  // These records come after the last entry; an archive with no entries starts with one of them.
  if (signature == zip_bounds::kCentralHeaderSignature || signature == zip_bounds::kZip64EndSignature ||
      signature == zip_bounds::kEndSignature) {
    return start_spool(at);
  }
  if (signature != zip_bounds::kLocalHeaderSignature) {
    // At byte 0 the input is not a zip at all; later on, it is a zip whose records do not follow
    // one another.
    return fail(at == 0 ? ZipResult::OpenFailed : ZipResult::Inconsistent,
                "no zip record at byte " + std::to_string(at));
  }
  if (!gather(data, size, zip_bounds::kLocalHeaderBytes)) return {};
  if (!gather(data, size, zip_bounds::local_header_length(record_.data()))) return {};
  std::string error;
  std::optional<zip_bounds::LocalHeader> header =
      zip_bounds::parse_local_header(record_.data(), record_.size(), at, &error);
  if (!header) return fail(ZipResult::Inconsistent, error);
  if (header->method == kStored && header->sizes_follow()) {
    // Its end shows only in the central directory: the rest waits in the spool.
    spooled_entries_ = true;
    return start_spool(at);
  }
  // The descriptor is gathered in the same buffer and must start at its own first byte.
  record_.clear();
  return begin_entry(std::move(*header), at);
}

// Makes every check on the name, method and declared sizes before it touches the disk, then
// creates the folder and the temporary file. It serves both entries met in the stream and those
// read back by unpack_spooled_entry(), which need their sizes filled in first.
Outcome StreamReader::begin_entry(zip_bounds::LocalHeader header, std::uint64_t offset) {
  const std::string& name = header.name;
  if (header.encrypted()) return fail(ZipResult::ReadFailed, "encrypted entry: " + name);
  if (header.method != kStored && header.method != kDeflated) {
    return fail(ZipResult::ReadFailed, "unsupported compression: " + name);
  }
  const std::optional<zip_output::Target> target = zip_output::entry_target(root_, name);
  if (!target) return fail(ZipResult::UnsafeEntry, "unsafe entry name: " + name);
  Entry& entry = entry_.emplace();
  entry.offset = offset;
  entry.is_folder = target->is_folder;
  entry.sizes_known = !header.sizes_follow();
  // Only declared sizes can be judged in advance. An entry whose sizes follow is held back by the
  // ratio checks in take_deflated() and write_out() while it is unpacked.
  if (entry.sizes_known) {
    if (zip_bounds::ratio_exceeded(header.size, header.compressed_size)) {
      return fail(ZipResult::TooLarge, "compression ratio of a bomb: " + name);
    }
    const std::optional<std::uint64_t> free = zip_output::free_bytes(root_);
    // When the free space cannot be found out, the entry goes ahead and a full disk shows up as a
    // failed write.
    if (free && header.size > *free) {
      return fail(ZipResult::TooLarge, name + " needs " + std::to_string(header.size) + " bytes, " +
                                           std::to_string(*free) + " free");
    }
    entry.bound.emplace(header.size);
  }
  if (header.method == kDeflated && !inflater_.reset()) return fail(ZipResult::ReadFailed, "no inflater: " + name);
  std::string error;
  const fs::path folder = entry.is_folder ? target->path : target->path.parent_path();
  if (!zip_output::make_folder(folder, created_, &error)) return fail(ZipResult::WriteFailed, name + ": " + error);
  if (!entry.is_folder && !entry.file.open(target->path, &error)) {
    return fail(ZipResult::WriteFailed, name + ": " + error);
  }
  // Moved only now, because name refers into header and the messages above still use it.
  entry.header = std::move(header);
  state_ = State::Data;
  // No data byte will come to finish on, so an empty entry ends here. It passes end_entry() only
  // if its declared CRC and size are both 0.
  if (entry.sizes_known && entry.header.compressed_size == 0) return end_data();
  return {};
}

Outcome StreamReader::take_data(const unsigned char*& data, std::size_t& size) {
  return entry_->header.method == kStored ? take_stored(data, size) : take_deflated(data, size);
}

// Stops at the declared end of the entry: with 1000 bytes declared and 900 read, a chunk of 4096
// gives 100 and leaves 3996 for the next header. The compressed size is known here, since
// take_header() sends stored entries without one to the spool.
Outcome StreamReader::take_stored(const unsigned char*& data, std::size_t& size) {
  Entry& entry = *entry_;
  const std::uint64_t left = entry.header.compressed_size - entry.compressed_read;
  const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(left, size));
  Outcome outcome = write_out(data, taken);
  entry.compressed_read += taken;
  data += taken;
  size -= taken;
  offset_ += taken;
  if (outcome.ok() && entry.compressed_read == entry.header.compressed_size) outcome = end_data();
  return outcome;
}

// Inflates as much of the chunk as belongs to the entry. With known sizes the input is capped at
// the compressed size; otherwise the whole chunk is offered and the deflate stream itself marks
// where the data ends.
Outcome StreamReader::take_deflated(const unsigned char*& data, std::size_t& size) {
  Entry& entry = *entry_;
  z_stream& z = inflater_.stream();
  std::size_t offered = size;
  if (entry.sizes_known) offered = static_cast<std::size_t>(
      std::min<std::uint64_t>(offered, entry.header.compressed_size - entry.compressed_read));
  z.next_in = const_cast<unsigned char*>(data);
  z.avail_in = static_cast<uInt>(std::min<std::size_t>(offered, std::numeric_limits<uInt>::max()));
  const std::size_t given = z.avail_in;
  int code = Z_OK;
  Outcome outcome;
  // One chunk can expand to many output buffers, so each round drains output_ before inflate is
  // called again.
  while (outcome.ok() && code != Z_STREAM_END) {
    z.next_out = output_.data();
    z.avail_out = static_cast<uInt>(output_.size());
    code = inflate(&z, Z_NO_FLUSH);
    // Z_BUF_ERROR only says that this call made no progress; it is dealt with below and is not bad
    // data.
    if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
      outcome = fail(ZipResult::ReadFailed, entry.header.name + ": " + (z.msg ? z.msg : "bad deflated data"));
      break;
    }
    const std::size_t produced = output_.size() - z.avail_out;
    outcome = write_out(output_.data(), produced);
    // Used-up input alone is no reason to stop: a full output buffer may leave more waiting inside
    // zlib. Only a round that also produced nothing shows that it is drained.
    if (produced == 0 && z.avail_in == 0) break;  // wants more input
    if (code == Z_BUF_ERROR && produced == 0) break;
  }
  // What inflate left untouched goes back to the caller: of 4096 bytes given with 1096 left over,
  // 3000 are consumed and the rest is read as the descriptor.
  const std::size_t used = given - z.avail_in;
  entry.compressed_read += used;
  data += used;
  size -= used;
  offset_ += used;
  if (!outcome.ok()) return outcome;
  if (zip_bounds::ratio_exceeded(entry.written, entry.compressed_read)) {
    return fail(ZipResult::TooLarge, "compression ratio of a bomb: " + entry.header.name);
  }
  // With known sizes, the end of the deflate stream and the compressed size must fall on the same
  // byte; either one coming first is an error.
  const bool all_read = entry.sizes_known && entry.compressed_read == entry.header.compressed_size;
  if (code == Z_STREAM_END) {
    if (entry.sizes_known && !all_read) {
      return fail(ZipResult::ReadFailed, entry.header.name + ": deflated data ends before its compressed size");
    }
    return end_data();
  }
  if (all_read) return fail(ZipResult::ReadFailed, entry.header.name + ": deflated data cut short");
  return {};
}

Outcome StreamReader::write_out(const unsigned char* data, std::size_t size) {
  // Lets a folder entry pass when its deflated data unpacks to nothing.
  if (size == 0) return {};
  Entry& entry = *entry_;
  // Counted before the write, so that bytes past the declared size never reach the file.
  if (entry.bound && !entry.bound->add(size)) {
    return fail(ZipResult::TooLarge, entry.header.name + ": data runs past its declared size");
  }
  if (entry.is_folder) return fail(ZipResult::Inconsistent, "folder entry with data: " + entry.header.name);
  if (!entry.file.write(reinterpret_cast<const char*>(data), size)) {
    return fail(ZipResult::WriteFailed, entry.header.name + ": " + errno_text());
  }
  entry.crc = static_cast<std::uint32_t>(crc32(entry.crc, data, static_cast<uInt>(size)));
  entry.written += size;
  written_ += size;
  // Covers the sum of the entries, where each one alone may stay under the limit.
  if (zip_bounds::ratio_exceeded(written_, offset_)) {
    return fail(ZipResult::TooLarge, "compression ratio of a bomb for the whole archive");
  }
  counters_.bytes_done.fetch_add(size, std::memory_order_relaxed);
  return {};
}

// Known sizes can be checked at once; otherwise the entry stays open until its descriptor has
// arrived.
Outcome StreamReader::end_data() {
  Entry& entry = *entry_;
  if (entry.sizes_known) {
    return end_entry(entry.header.crc, entry.header.compressed_size, entry.header.size);
  }
  state_ = State::Descriptor;
  return {};
}

Outcome StreamReader::take_descriptor(const unsigned char*& data, std::size_t& size) {
  const bool zip64 = entry_->header.zip64;
  if (!gather(data, size, 4)) return {};
  const bool has_signature = zip_bounds::signature_at(record_.data()) == zip_bounds::kDescriptorSignature;
  // The signature is optional, so the length depends on the first four bytes. After an optional 4
  // come the CRC (4) and two sizes of 4 or, for zip64, 8 each: 16 or 12 bytes, or 24 or 20 for
  // zip64.
  if (!gather(data, size, (has_signature ? 8 : 4) + (zip64 ? 16 : 8))) return {};
  const std::optional<zip_bounds::DataDescriptor> descriptor =
      zip_bounds::parse_data_descriptor(record_.data(), record_.size(), zip64);
  record_.clear();
  if (!descriptor) return fail(ZipResult::Inconsistent, entry_->header.name + ": data descriptor cut off");
  return end_entry(descriptor->crc, descriptor->compressed_size, descriptor->size);
}

// The file gets its final name only after the CRC and both sizes agree with what was really read
// and written. The values given are those of the header or the descriptor, and they are kept for
// check_directory() to compare with the central record.
Outcome StreamReader::end_entry(std::uint32_t crc, std::uint64_t compressed, std::uint64_t size) {
  Entry& entry = *entry_;
  const std::string& name = entry.header.name;
  if (entry.crc != crc) return fail(ZipResult::ReadFailed, name + ": CRC error");
  if (entry.written != size || entry.compressed_read != compressed) {
    return fail(ZipResult::ReadFailed, name + ": sizes disagree with the data");
  }
  std::string error;
  if (entry.file.is_open() && !entry.file.commit(created_, &error)) {
    return fail(ZipResult::WriteFailed, name + ": " + error);
  }
  entry.header.crc = crc;
  entry.header.compressed_size = compressed;
  entry.header.size = size;
  streamed_[entry.offset] = Streamed{std::move(entry.header)};
  // entry and name refer into this object, so neither may be used from here on.
  entry_.reset();
  counters_.entries_done.fetch_add(1);
  state_ = State::Header;
  return {};
}

Outcome StreamReader::start_spool(std::uint64_t at) {
  spool_start_ = at;
  state_ = State::Spool;
  // An unnamed file needs no entry in created_: it vanishes when closed and does not keep the root
  // from being removed as empty.
  spool_ = ::open(root_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (spool_ < 0) {  // a file system without unnamed files: a name removed at once
    std::string name = (root_ / ".estante-spool-XXXXXX").string();
    spool_ = ::mkstemp(name.data());
    if (spool_ >= 0) ::unlink(name.c_str());
  }
  if (spool_ < 0) return fail(ZipResult::WriteFailed, "spool file: " + errno_text());
  // The gathered bytes are already counted in offset_, so they go in first. With `at` 5000 and 4
  // bytes gathered they fill positions 0 to 3, and the next chunk, at offset 5004, continues at 4.
  Outcome outcome = spool(at, record_.data(), record_.size());
  record_.clear();
  return outcome;
}

// The spool holds the archive from spool_start_ on; its records are read from it with that base.
Outcome StreamReader::spool(std::uint64_t at, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::pwrite(spool_, data, size, static_cast<off_t>(at - spool_start_));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return fail(ZipResult::WriteFailed, "spool file: " + errno_text());
    data += written;
    size -= static_cast<std::size_t>(written);
    at += static_cast<std::uint64_t>(written);
  }
  return {};
}

// Runs once the input has ended, when offset_ is the length of the archive. It reads the central
// directory from the spool, unpacks the entries that waited there, and last compares everything
// written with the directory.
Outcome StreamReader::finish() {
  if (state_ != State::Spool) {
    return fail(ZipResult::OpenFailed, offset_ == 0 ? "empty archive" : "archive cut off before its central directory");
  }
  std::string error;
  const std::optional<zip_bounds::CentralDirectory> directory =
      zip_bounds::read_central_directory(spool_, offset_, &error, spool_start_);
  if (!directory) return fail(ZipResult::OpenFailed, error);
  // Without spooled entries the directory must start exactly where the spool does, right behind
  // the last entry. With them it may lie further on, but not before the spool.
  if (directory->offset < spool_start_ || (!spooled_entries_ && directory->offset != spool_start_)) {
    return fail(ZipResult::Inconsistent, "central directory not where the entries end");
  }
  // The totals are first known here, so until now entries_total() and bytes_total() report what is
  // done so far.
  counters_.entries_total.store(static_cast<std::int32_t>(directory->records.size()));
  std::uint64_t total = 0;
  for (const zip_bounds::CentralRecord& record : directory->records) total += record.size;
  counters_.bytes_total.store(total);
  // Judges the declared total before any waiting entry is unpacked.
  if (zip_bounds::ratio_exceeded(total, offset_)) {
    return fail(ZipResult::TooLarge, "compression ratio of a bomb for the whole archive");
  }
  if (Outcome outcome = unpack_spooled(*directory); !outcome.ok()) return outcome;
  return check_directory(*directory);
}

Outcome StreamReader::unpack_spooled(const zip_bounds::CentralDirectory& directory) {
  if (!spooled_entries_) return {};
  std::vector<const zip_bounds::CentralRecord*> rest;
  for (const zip_bounds::CentralRecord& record : directory.records) {
    // Entries before the spool were written while streaming, and unpacking them again would be
    // double work; check_directory() deals with offsets outside this range.
    if (record.local_offset >= spool_start_ && record.local_offset < directory.offset) rest.push_back(&record);
  }
  std::sort(rest.begin(), rest.end(), [](auto* a, auto* b) { return a->local_offset < b->local_offset; });
  // In the order of their offsets, each must begin after the one before ends: records sharing
  // data are refused before it is written twice.
  std::uint64_t free_from = spool_start_;
  for (const zip_bounds::CentralRecord* record : rest) {
    if (counters_.cancel_requested.load()) return fail(ZipResult::Cancelled, "cancelled");
    // If one entry's data ends at 5300, a record at 5200 is refused, and so is a second record
    // with the same offset.
    if (record->local_offset < free_from) {
      return fail(ZipResult::Inconsistent, "entry data overlaps another entry: " + record->name);
    }
    if (Outcome outcome = unpack_spooled_entry(*record, directory.offset); !outcome.ok()) return outcome;
    const zip_bounds::LocalHeader& done = streamed_.at(record->local_offset).header;
    // A descriptor behind the data is not counted: the next entry may start later than this, but
    // not earlier.
    free_from = done.data_offset + done.compressed_size;
  }
  return {};
}

// An entry of the spool, its end known now from its central record.
Outcome StreamReader::unpack_spooled_entry(const zip_bounds::CentralRecord& record, std::uint64_t limit) {
  std::string error;
  std::optional<zip_bounds::LocalHeader> header = zip_bounds::read_local_header(spool_, record.local_offset, limit, &error, spool_start_);
  if (!header) return fail(ZipResult::Inconsistent, record.name + ": " + error);
  if (!zip_bounds::local_matches_central(*header, record)) {
    return fail(ZipResult::Inconsistent, "local header disagrees with the central directory: " + record.name);
  }
  const std::uint64_t data_offset = header->data_offset;
  // Subtracting from limit, once data_offset is known not to exceed it, avoids a sum that a huge
  // compressed size could wrap around.
  if (data_offset > limit || record.compressed_size > limit - data_offset) {
    return fail(ZipResult::Inconsistent, "entry data overlaps another entry: " + record.name);
  }
  // begin_entry() gets a changed header, while check_directory() needs the original flags.
  const zip_bounds::LocalHeader as_stored = *header;
  // With the flag cleared, begin_entry() applies the size checks and end_data() compares with the
  // central record's values instead of waiting for a descriptor.
  header->flags = static_cast<std::uint16_t>(header->flags & ~0x0008);  // its sizes are known now
  header->crc = record.crc;
  header->compressed_size = record.compressed_size;
  header->size = record.size;
  if (Outcome outcome = begin_entry(std::move(*header), record.local_offset); !outcome.ok()) return outcome;
  std::vector<unsigned char> buffer(kSpoolReadBytes);
  std::uint64_t at = data_offset;
  // end_entry() resets entry_ and sets the state to Header, which ends both loops; an empty entry
  // has already done so in begin_entry().
  while (entry_ && state_ == State::Data) {
    if (counters_.cancel_requested.load()) return fail(ZipResult::Cancelled, "cancelled");
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), data_offset + record.compressed_size - at));
    const ssize_t got = wanted == 0 ? 0 : ::pread(spool_, buffer.data(), wanted, static_cast<off_t>(at - spool_start_));
    // Also reached with nothing left to read while the entry is still open, so the loop cannot
    // spin.
    if (got <= 0) return fail(ZipResult::ReadFailed, record.name + ": spool cut short");
    const unsigned char* data = buffer.data();
    std::size_t size = static_cast<std::size_t>(got);
    at += size;
    while (size > 0 && entry_ && state_ == State::Data) {
      if (Outcome outcome = take_data(data, size); !outcome.ok()) return outcome;
    }
  }
  if (state_ != State::Header) return fail(ZipResult::ReadFailed, record.name + ": data cut short");
  // The record kept for the central directory's check is the header as stored.
  Streamed& kept = streamed_.at(record.local_offset);
  const zip_bounds::LocalHeader checked = kept.header;
  kept.header = as_stored;
  kept.header.crc = checked.crc;
  kept.header.compressed_size = checked.compressed_size;
  kept.header.size = checked.size;
  // end_entry() left the state at Header, but the reader is still working from the spool.
  state_ = State::Spool;
  return {};
}

// Every entry written must be in the central directory, once, as it was written; and the
// directory may name nothing else.
Outcome StreamReader::check_directory(const zip_bounds::CentralDirectory& directory) {
  // With equal counts and each record claiming a different entry, no written entry can be missing
  // from the directory.
  if (directory.records.size() != streamed_.size()) {
    return fail(ZipResult::Inconsistent, "the central directory counts " + std::to_string(directory.records.size()) +
                                             " entries, the archive holds " + std::to_string(streamed_.size()));
  }
  zip_bounds::ExtentTracker extents;
  for (const zip_bounds::CentralRecord& record : directory.records) {
    auto found = streamed_.find(record.local_offset);
    if (found == streamed_.end() || found->second.matched) {
      return fail(ZipResult::Inconsistent, "entry data overlaps another entry: " + record.name);
    }
    Streamed& entry = found->second;
    entry.matched = true;
    const zip_bounds::LocalHeader& local = entry.header;
    // Links are recognised from the central record, which comes after the data. By then the entry
    // has been written as a plain file, and run() takes it back through undo().
    if (zip_bounds::is_link(record)) return fail(ZipResult::LinkEntry, "link entry: " + record.name);
    if (local.name != record.name || local.method != record.method || local.crc != record.crc ||
        local.size != record.size || local.compressed_size != record.compressed_size ||
        !zip_bounds::local_matches_central(local, record)) {
      return fail(ZipResult::Inconsistent, "local header disagrees with the central directory: " + record.name);
    }
    const std::uint64_t data_end = local.data_offset + local.compressed_size;
    // Catches data that runs into the directory or into the extent of another record.
    if (data_end > directory.offset || !extents.add(record.local_offset, data_end)) {
      return fail(ZipResult::Inconsistent, "entry data overlaps another entry: " + record.name);
    }
  }
  return {};
}

}  // namespace

// Always returns a stream: when the thread cannot be started, it is already finished, with
// StartFailed as its result.
std::unique_ptr<ZipStream> ZipStream::start(std::string output_folder) {
  auto stream = std::make_unique<ZipStream>(Token{}, std::move(output_folder));
  ZipStream* self = stream.get();
  try {
    self->worker_ = std::thread([self] { self->run(); });
  } catch (const std::system_error& exception) {
    self->finish(ZipResult::StartFailed, exception.what());
  }
  return stream;
}

// The thread uses this object through a plain pointer, so it must be joined before the members go
// away.
ZipStream::~ZipStream() {
  cancel();
  wait();
}

// For Restart and End items. markers_ wakes the extraction however few bytes are queued, and the
// item keeps its place behind the bytes fed before it.
void ZipStream::push(Item item) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(item));
    markers_ = true;
  }
  wake_.notify_one();
}

// The bytes join the last item while it has room; the extraction is woken only once a good
// piece is waiting, not for every small chunk of a transfer.
bool ZipStream::feed(const char* data, std::size_t size) {
  if (input_ended_ || done()) return false;
  if (size == 0) return true;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    // With 900 KiB in the last item, a chunk of 200 KiB starts a new one. A chunk larger than
    // kItemBytes fits whole into an empty item, as the limit grows with it.
    if (queue_.empty() || queue_.back().kind != Item::Kind::Bytes ||
        queue_.back().bytes.size() + size > std::max(kItemBytes, size)) {
      queue_.push_back(Item{Item::Kind::Bytes, {}});
      if (!spare_.empty()) {
        queue_.back().bytes = std::move(spare_.back());
        spare_.pop_back();
      }
      queue_.back().bytes.reserve(std::max(kItemBytes, size));
    }
    std::vector<unsigned char>& back = queue_.back().bytes;
    back.insert(back.end(), bytes, bytes + size);
    const std::size_t queued = queued_bytes_.fetch_add(size, std::memory_order_relaxed) + size;
    // True only for the chunk that crosses the threshold: going from 200 to 300 KiB wakes the
    // thread, going on to 400 does not.
    wake = queued >= kWakeBytes && queued - size < kWakeBytes;
  }
  if (wake) wake_.notify_one();
  fed_ += size;
  return true;
}

// A few emptied items go back to the feeding side, so that a long download does not allocate
// (and fault in) a fresh megabyte for every one.
void ZipStream::recycle(std::vector<unsigned char> bytes) {
  // Clearing keeps the capacity, which is what makes the buffer worth handing back.
  bytes.clear();
  std::lock_guard lock(mutex_);
  if (spare_.size() < kSpareItems) spare_.push_back(std::move(bytes));
}

// Has the queued bytes extracted even when they are fewer than kWakeBytes; run() lowers the flag
// once the queue is empty.
void ZipStream::flush() {
  {
    std::lock_guard lock(mutex_);
    flush_ = true;
  }
  wake_.notify_one();
}

// Bytes already queued are not dropped: the thread still reaches them first, then undoes their
// work when it comes to the marker.
void ZipStream::restart() {
  if (input_ended_ || done()) return;
  fed_ = 0;
  push(Item{Item::Kind::Restart, {}});
}

void ZipStream::end_of_input() {
  if (input_ended_) return;
  input_ended_ = true;
  push(Item{Item::Kind::End, {}});
}

void ZipStream::cancel() {
  counters_.cancel_requested.store(true);
  wake_.notify_one();
}

void ZipStream::wait() {
  if (worker_.joinable()) worker_.join();
}

int ZipStream::result() const { return done() ? result_ : static_cast<int>(ZipResult::Running); }

std::string ZipStream::error() const { return done() ? error_ : std::string(); }

// Falls back to the count so far, so that progress has a total before the central directory is
// read.
std::int32_t ZipStream::entries_total() const {
  const std::int32_t total = counters_.entries_total.load();
  return total > 0 ? total : entries_done();
}

std::uint64_t ZipStream::bytes_total() const {
  const std::uint64_t total = counters_.bytes_total.load();
  return total > 0 ? total : bytes_done();
}

// Called once the outcome is settled, by run() or by start() when there is no thread. The result
// and message are written before done_ is stored with release order, because result() and error()
// read them only after done() holds.
void ZipStream::finish(int code, std::string message) {
  if (code != ZipResult::Ok) {
    log::warn(std::string("ZIP ::: ") + zip_result_name(code) + " ::: " + message);
    failed_.store(true, std::memory_order_release);
  }
  result_ = code;
  error_ = std::move(message);
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    spare_.clear();
    queued_bytes_.store(0);
  }
  done_.store(true, std::memory_order_release);
}

// The body of the thread: takes items in order and hands them to the reader until the End item, a
// failure or a cancel. The reader is declared outside the try block so that its work can be undone
// after an exception too.
void ZipStream::run() {
  Outcome outcome;
  std::unique_ptr<StreamReader> reader;
  try {
    std::error_code error;
    const fs::path root = output_folder_.empty() ? fs::path() : zip_output::canonical_root(output_folder_, error);
    if (output_folder_.empty() || error) {
      finish(ZipResult::WriteFailed, output_folder_ + ": no output folder");
      return;
    }
    auto fresh = [&] {
      // The old reader must clean up before the new one begins; otherwise begin() would find the
      // folders in place, not record them as new, and a later undo() would leave them behind.
      if (reader) reader->undo();
      reader = std::make_unique<StreamReader>(root, counters_);
      counters_.entries_done = 0;
      counters_.bytes_done = 0;
      counters_.entries_total = 0;
      counters_.bytes_total = 0;
      return reader->begin();
    };
    outcome = fresh();
    bool ended = false;
    while (outcome.ok() && !ended) {
      Item item;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] {
          return markers_ || flush_ || queued_bytes_.load(std::memory_order_relaxed) >= kWakeBytes ||
                 counters_.cancel_requested.load();
        });
        // Checked before the queue, so a cancel does not wait for the items still in it.
        if (counters_.cancel_requested.load()) {
          outcome = fail(ZipResult::Cancelled, "cancelled");
          break;
        }
        if (queue_.empty()) {  // flushed with nothing queued
          flush_ = false;
          continue;
        }
        item = std::move(queue_.front());
        queue_.pop_front();
        queued_bytes_.fetch_sub(item.bytes.size(), std::memory_order_relaxed);
        // Kept until the queue is empty, so that one flush covers several items, the last of them
        // below kWakeBytes.
        if (queue_.empty()) flush_ = false;
        // Worked out anew, as another Restart or End may still be waiting behind the item just
        // taken.
        markers_ = std::any_of(queue_.begin(), queue_.end(), [](const Item& i) { return i.kind != Item::Kind::Bytes; });
      }
      switch (item.kind) {
        case Item::Kind::Bytes:
          outcome = reader->take(item.bytes.data(), item.bytes.size());
          recycle(std::move(item.bytes));
          break;
        case Item::Kind::Restart: outcome = fresh(); break;
        case Item::Kind::End:
          outcome = reader->finish();
          ended = true;
          break;
      }
    }
  } catch (const std::exception& exception) {  // allocation failures and the like
    outcome = fail(ZipResult::WriteFailed, exception.what());
  }
  if (!outcome.ok() && reader) reader->undo();
  // Comes after the undo, so whoever sees the stream done finds the clean-up finished as well.
  finish(outcome.code, outcome.message);
}

}  // namespace platform
