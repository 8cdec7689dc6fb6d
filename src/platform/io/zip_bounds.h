#pragma once
// What an archive may claim and what it may make us write, checked by our own reading of its
// records rather than by the zip reader's: an archive is outside input, and a small one can
// otherwise unpack into gigabytes (entries sharing one data block, a huge compression ratio, an
// entry whose data goes on past its declared size).
//
// Each check is a small piece of its own, with no reader behind it, so that an extractor fed
// straight from a transfer can apply the same ones as the local headers and the data stream by:
//   - ExtentTracker: the data ranges of the entries seen so far; a range that overlaps another
//     is refused.
//   - EntryBound: the bytes of one entry's data, stopped at its declared size.
//   - ratio_exceeded: the compression ratio of an entry or of the whole archive.
//   - local_matches_central: the local header of an entry against its central record.
// read_central_directory and read_local_header parse the records of an archive file (zip64
// included) with pread, independently of libzip; parse_local_header and parse_data_descriptor
// parse records already in memory, as a stream meets them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::zip_bounds {

// The highest uncompressed-to-compressed ratio accepted for one entry and for the whole archive,
// and the size below which an entry (or an archive) is never judged by its ratio: small texts
// compress far better than audio, and cannot grow large.
inline constexpr double kMaxRatio = 200.0;
inline constexpr std::uint64_t kRatioGraceBytes = 1 << 20;

// True when `uncompressed` is above the grace size and more than kMaxRatio times `compressed`.
bool ratio_exceeded(std::uint64_t uncompressed, std::uint64_t compressed);

// The byte ranges [begin, end) of the archive that entries' records and data occupy.
class ExtentTracker {
 public:
  // Adds the range; false (and nothing added) when it is empty or overlaps one added before.
  bool add(std::uint64_t begin, std::uint64_t end);

 private:
  std::map<std::uint64_t, std::uint64_t> extents_;  // begin -> end, never overlapping
};

// Counts one entry's uncompressed bytes against its declared size.
class EntryBound {
 public:
  explicit EntryBound(std::uint64_t declared) : declared_(declared) {}

  // How many bytes the next read may ask for, at most `buffer`: one byte past the declared size,
  // so that data running on shows without reading much of it.
  std::size_t next_read(std::size_t buffer) const;
  // Counts bytes read; false when they run past the declared size.
  bool add(std::uint64_t bytes);
  // True when exactly the declared size arrived.
  bool complete() const { return done_ == declared_; }
  std::uint64_t done() const { return done_; }

 private:
  std::uint64_t declared_;
  std::uint64_t done_ = 0;
};

// An entry as the central directory records it.
struct CentralRecord {
  std::string name;  // raw bytes as stored
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint64_t local_offset = 0;
  std::uint16_t made_by = 0;               // the high byte names the writer's system (3: UNIX)
  std::uint32_t external_attributes = 0;   // on UNIX, the file's mode in the high 16 bits
};

// The record describes a symbolic link (a UNIX mode of S_IFLNK).
bool is_link(const CentralRecord& record);

struct CentralDirectory {
  std::vector<CentralRecord> records;
  std::uint64_t offset = 0;  // where the central directory begins: entries' data lies before it
};

// An entry's local header.
struct LocalHeader {
  std::string name;  // raw bytes as stored
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint64_t data_offset = 0;  // the first byte of the entry's data
  bool zip64 = false;  // it has a zip64 extra field: a data descriptor's sizes take 8 bytes each

  // Bit 3: sizes and CRC follow the data in a descriptor, the header's fields may be zero.
  bool sizes_follow() const { return (flags & 0x0008) != 0; }
  // Bit 0: the data is encrypted.
  bool encrypted() const { return (flags & 0x0001) != 0; }
};

// The signatures that begin the records a reader meets walking an archive from its start.
inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
inline constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
inline constexpr std::uint32_t kEndSignature = 0x06054b50;
inline constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
// The fixed part of a local header; its name and extra field follow.
inline constexpr std::size_t kLocalHeaderBytes = 30;
// The longest data descriptor: a signature, the CRC and two 8-byte sizes.
inline constexpr std::size_t kMaxDescriptorBytes = 24;

// The little-endian 32-bit value at p (a record's signature).
std::uint32_t signature_at(const unsigned char* p);
// The length of a whole local header from its fixed part (kLocalHeaderBytes at p).
std::size_t local_header_length(const unsigned char* p);
// Parses a whole local header (local_header_length bytes at p) that begins at `offset` of the
// archive.
std::optional<LocalHeader> parse_local_header(const unsigned char* p, std::size_t length, std::uint64_t offset,
                                              std::string* error);

// What a data descriptor after an entry's data says.
struct DataDescriptor {
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::size_t length = 0;  // bytes the descriptor takes
};
// Parses the descriptor at p, which has `available` bytes (kMaxDescriptorBytes are always enough;
// fewer are when the archive ends first); `zip64` from its local header. Its signature is optional.
std::optional<DataDescriptor> parse_data_descriptor(const unsigned char* p, std::size_t available, bool zip64);

// Parses the end records and the central directory of the open archive; nullopt and a reason in
// *error when they are missing, cut off or inconsistent. The file may hold only the archive's
// bytes from `base` on (its tail, kept aside); offsets and file_size stay the whole archive's.
std::optional<CentralDirectory> read_central_directory(int fd, std::uint64_t file_size, std::string* error,
                                                       std::uint64_t base = 0);
std::optional<LocalHeader> read_local_header(int fd, std::uint64_t offset, std::uint64_t file_size,
                                             std::string* error, std::uint64_t base = 0);

// True when the local header says what the central record says (method, and CRC and sizes
// unless they follow the data).
bool local_matches_central(const LocalHeader& local, const CentralRecord& central);

}  // namespace platform::zip_bounds
