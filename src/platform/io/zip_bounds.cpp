// The zip records read by hand (APPNOTE 4.3): end of central directory, its zip64 locator and
// record, central file headers and local file headers, each with its zip64 extra field.

#include "platform/io/zip_bounds.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace platform::zip_bounds {
namespace {

constexpr std::uint32_t kLocalSignature = kLocalHeaderSignature;
constexpr std::uint32_t kCentralSignature = kCentralHeaderSignature;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::size_t kLocalBytes = kLocalHeaderBytes;
constexpr std::uint8_t kUnixSystem = 3;
constexpr std::size_t kCentralBytes = 46;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kZip64EndBytes = 56;
// A 32-bit field at this value, or a 16-bit one at kMax16, says that the real value is in a zip64
// record.
constexpr std::uint32_t kMax32 = 0xffffffff;
constexpr std::uint16_t kMax16 = 0xffff;

using Bytes = std::vector<unsigned char>;

// Zip numbers are little-endian; reading them by bytes works at any alignment and on any host.
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(u16(p)) | static_cast<std::uint32_t>(u16(p + 2)) << 16;
}
std::uint64_t u64(const unsigned char* p) {
  return static_cast<std::uint64_t>(u32(p)) | static_cast<std::uint64_t>(u32(p + 4)) << 32;
}

// Returns false so that a check can report and leave in one statement; a null error drops the
// reason.
bool fail(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// A file that holds an archive's bytes from `base` on.
struct Source {
  int fd = -1;
  // Offsets and file_size both count from the archive's start, so the file holds the range from
  // base to file_size. With base 1000, archive offset 1200 is byte 200 of the file.
  std::uint64_t base = 0;
};

// Reads exactly `length` bytes at the archive's `offset`, inside what the file holds.
bool read_at(Source source, std::uint64_t file_size, std::uint64_t offset, std::size_t length, Bytes& out) {
  // The order matters: file_size - offset cannot wrap once offset is known not to exceed
  // file_size. The test also comes before the resize, so a false length allocates nothing.
  if (offset < source.base || offset > file_size || length > file_size - offset) return false;
  out.resize(length);
  std::size_t got = 0;
  while (got < length) {
    // pread may deliver less than asked, hence the loop; an error or an early end of file fails
    // the read. The descriptor's own position stays untouched.
    const ssize_t n = ::pread(source.fd, out.data() + got, length - got, static_cast<off_t>(offset - source.base + got));
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The 64-bit values that a zip64 extra field holds for the 32-bit fields set to their maximum,
// in the order given; false when the field is missing or too short.
bool read_zip64_extra(const unsigned char* extra, std::size_t length,
                      std::initializer_list<std::uint64_t*> wanted) {
  std::size_t at = 0;
  while (at + 4 <= length) {
    const std::uint16_t id = u16(extra + at);
    const std::uint16_t size = u16(extra + at + 2);
    if (at + 4 + size > length) return false;
    if (id == kZip64ExtraId) {
      std::size_t field = at + 4;
      for (std::uint64_t* value : wanted) {
        // The value must fit inside this field, not merely inside the extra data. Values already
        // stored stay changed on failure, so the callers in this file drop the record.
        if (field + 8 > at + 4 + size) return false;
        *value = u64(extra + field);
        field += 8;
      }
      return true;
    }
    at += 4 + size;
  }
  return wanted.size() == 0;
}

// Presence alone counts, even if no 32-bit field is at its maximum.
bool has_zip64_extra(const unsigned char* extra, std::size_t length) {
  for (std::size_t at = 0; at + 4 <= length; at += 4 + u16(extra + at + 2)) {
    if (u16(extra + at) == kZip64ExtraId) return true;
  }
  return false;
}

// The 64-bit fields of one record that point into the zip64 extra field.
bool widen(const unsigned char* extra, std::size_t length, std::uint64_t& size,
           std::uint64_t& compressed_size, std::uint64_t* offset) {
  // The order is fixed by the format, and the extra field holds only the values that are needed.
  // If compressed_size and offset are at their maximum but size is not, compressed_size takes the
  // first 8 bytes and offset the next 8.
  std::vector<std::uint64_t*> wanted;
  if (size == kMax32) wanted.push_back(&size);
  if (compressed_size == kMax32) wanted.push_back(&compressed_size);
  if (offset != nullptr && *offset == kMax32) wanted.push_back(offset);
  // An initializer_list cannot be built from a vector at run time, so each count is written out.
  switch (wanted.size()) {
    case 0: return true;
    case 1: return read_zip64_extra(extra, length, {wanted[0]});
    case 2: return read_zip64_extra(extra, length, {wanted[0], wanted[1]});
    default: return read_zip64_extra(extra, length, {wanted[0], wanted[1], wanted[2]});
  }
}

struct EndRecord {
  std::uint64_t end_offset = 0;  // where the end record begins
  std::uint64_t entries = 0;
  std::uint64_t directory_size = 0;
  std::uint64_t directory_offset = 0;
};

// The last end record whose comment reaches exactly to the end of the file.
bool find_end_record(Source fd, std::uint64_t file_size, EndRecord& end, std::string* error) {
  // An end record has 22 bytes plus a comment of at most 65535, so the last 65557 bytes suffice.
  // The inner min keeps the subtraction from wrapping when base lies beyond file_size.
  const std::uint64_t tail = std::min<std::uint64_t>(file_size - std::min(fd.base, file_size), kEndBytes + kMax16);
  Bytes bytes;
  if (tail < kEndBytes || !read_at(fd, file_size, file_size - tail, tail, bytes)) {
    return fail(error, "no end of central directory");
  }
  // Searches backwards. With 100 bytes, at starts at 79 and the test lowers it to 78, the last
  // place where 22 bytes fit; the body also runs for 0 without the unsigned index wrapping.
  for (std::size_t at = bytes.size() - kEndBytes + 1; at-- > 0;) {
    const unsigned char* p = bytes.data() + at;
    // The length test passes over a signature that merely occurs within a comment.
    if (u32(p) != kEndSignature || at + kEndBytes + u16(p + 20) != bytes.size()) continue;
    if (u16(p + 4) != 0 && u16(p + 4) != kMax16) return fail(error, "archive spans several disks");
    // Turns the place in the tail into an archive offset: 5000 - 100 + 78 = 4978.
    end.end_offset = file_size - tail + at;
    end.entries = u16(p + 10);
    end.directory_size = u32(p + 12);
    end.directory_offset = u32(p + 16);
    return true;
  }
  return fail(error, "no end of central directory");
}

// Replaces the end record's values by the zip64 record's when a locator precedes it.
bool apply_zip64_end(Source fd, std::uint64_t file_size, EndRecord& end, std::string* error) {
  Bytes bytes;
  // The first test keeps the subtraction below from wrapping. Having no locator is normal for a
  // small archive and an error only when a field is at its maximum and so refers to zip64.
  if (end.end_offset < kZip64LocatorBytes ||
      !read_at(fd, file_size, end.end_offset - kZip64LocatorBytes, kZip64LocatorBytes, bytes) ||
      u32(bytes.data()) != kZip64LocatorSignature) {
    const bool needs_zip64 = end.entries == kMax16 || end.directory_size == kMax32 ||
                             end.directory_offset == kMax32;
    return needs_zip64 ? fail(error, "zip64 locator missing") : true;
  }
  const std::uint64_t record_offset = u64(bytes.data() + 8);
  if (!read_at(fd, file_size, record_offset, kZip64EndBytes, bytes) ||
      u32(bytes.data()) != kZip64EndSignature) {
    return fail(error, "zip64 end record missing");
  }
  end.entries = u64(bytes.data() + 32);
  end.directory_size = u64(bytes.data() + 40);
  end.directory_offset = u64(bytes.data() + 48);
  // The central directory ends where the zip64 record begins, and read_central_directory()
  // measures against this offset.
  end.end_offset = record_offset;
  return true;
}

bool parse_central_record(const Bytes& bytes, std::size_t& at, CentralRecord& record,
                          std::string* error) {
  // The fixed part is checked before the three lengths are read from it, then the whole record
  // before name and extra are touched. On failure at stays where it was.
  if (at + kCentralBytes > bytes.size() || u32(bytes.data() + at) != kCentralSignature) {
    return fail(error, "central directory cut off");
  }
  const unsigned char* p = bytes.data() + at;
  const std::size_t name_length = u16(p + 28);
  const std::size_t extra_length = u16(p + 30);
  const std::size_t comment_length = u16(p + 32);
  const std::size_t total = kCentralBytes + name_length + extra_length + comment_length;
  if (at + total > bytes.size()) return fail(error, "central directory cut off");
  record.flags = u16(p + 8);
  record.method = u16(p + 10);
  record.crc = u32(p + 16);
  record.compressed_size = u32(p + 20);
  record.size = u32(p + 24);
  record.local_offset = u32(p + 42);
  record.made_by = u16(p + 4);
  record.external_attributes = u32(p + 38);
  record.name.assign(reinterpret_cast<const char*>(p + kCentralBytes), name_length);
  // Must follow the 32-bit assignments, since widen() looks for fields at their maximum and
  // replaces them.
  if (!widen(p + kCentralBytes + name_length, extra_length, record.size, record.compressed_size,
             &record.local_offset)) {
    return fail(error, "zip64 field missing: " + record.name);
  }
  at += total;
  return true;
}

}  // namespace

bool ratio_exceeded(std::uint64_t uncompressed, std::uint64_t compressed) {
  if (uncompressed <= kRatioGraceBytes) return false;
  // Multiplying instead of dividing copes with a compressed size of 0, where anything beyond the
  // grace size exceeds the ratio. Doubles avoid integer overflow in the product.
  return static_cast<double>(uncompressed) > kMaxRatio * static_cast<double>(compressed);
}

// Extents are half-open and those held never overlap, so only the two neighbours of begin need
// checking. With 0 to 100 held, 100 to 150 is accepted, while 90 to 120 is refused because the
// previous end, 100, lies beyond 90. Empty extents are refused as well.
bool ExtentTracker::add(std::uint64_t begin, std::uint64_t end) {
  if (begin >= end) return false;
  auto next = extents_.lower_bound(begin);
  if (next != extents_.end() && next->first < end) return false;
  if (next != extents_.begin() && std::prev(next)->second > begin) return false;
  extents_.emplace_hint(next, begin, end);
  return true;
}

// Asks for one byte more than the declared size leaves, so that an entry that is too long shows up
// in add(). With 10 declared and 8 done it allows 3. The min keeps the subtraction from wrapping
// once done_ has passed declared_.
std::size_t EntryBound::next_read(std::size_t buffer) const {
  const std::uint64_t left = declared_ - std::min(done_, declared_) + 1;
  return static_cast<std::size_t>(std::min<std::uint64_t>(buffer, left));
}

bool EntryBound::add(std::uint64_t bytes) {
  done_ += bytes;
  return done_ <= declared_;
}

std::optional<CentralDirectory> read_central_directory(int file, std::uint64_t file_size, std::string* error,
                                                       std::uint64_t base) {
  const Source fd{file, base};
  EndRecord end;
  if (!find_end_record(fd, file_size, end, error) || !apply_zip64_end(fd, file_size, end, error)) {
    return std::nullopt;
  }
  // The first comparison keeps the subtraction in the second from wrapping. Requiring an exact fit
  // leaves no room for unaccounted bytes between directory and end record.
  if (end.directory_offset > end.end_offset ||
      end.directory_size != end.end_offset - end.directory_offset) {
    fail(error, "central directory does not end where the end record begins");
    return std::nullopt;
  }
  // Each record takes at least kCentralBytes: a count beyond that is a lie, not an allocation.
  if (end.entries > end.directory_size / kCentralBytes) {
    fail(error, "more entries counted than the central directory holds");
    return std::nullopt;
  }
  Bytes bytes;
  if (!read_at(fd, file_size, end.directory_offset, end.directory_size, bytes)) {
    fail(error, "central directory cut off");
    return std::nullopt;
  }
  CentralDirectory directory;
  directory.offset = end.directory_offset;
  // The count was limited by the directory's size above, so this allocation stays in proportion to
  // bytes that were really read.
  directory.records.resize(end.entries);
  std::size_t at = 0;
  for (CentralRecord& record : directory.records) {
    if (!parse_central_record(bytes, at, record, error)) return std::nullopt;
  }
  return directory;
}

std::uint32_t signature_at(const unsigned char* p) { return u32(p); }

// Needs the 30 fixed bytes to be readable. A name of 8 bytes and an extra field of 20 give 58.
std::size_t local_header_length(const unsigned char* p) {
  return kLocalBytes + u16(p + 26) + u16(p + 28);
}

// Expects p to hold the whole header, with length exactly the fixed part plus name and extra
// field; the entry's data then begins at offset + length.
std::optional<LocalHeader> parse_local_header(const unsigned char* p, std::size_t length, std::uint64_t offset,
                                              std::string* error) {
  if (length < kLocalBytes || u32(p) != kLocalSignature || length != local_header_length(p)) {
    fail(error, "no local header at " + std::to_string(offset));
    return std::nullopt;
  }
  LocalHeader header;
  header.flags = u16(p + 6);
  header.method = u16(p + 8);
  header.crc = u32(p + 14);
  header.compressed_size = u32(p + 18);
  header.size = u32(p + 22);
  const std::size_t name_length = u16(p + 26);
  const std::size_t extra_length = u16(p + 28);
  header.name.assign(reinterpret_cast<const char*>(p + kLocalBytes), name_length);
  header.data_offset = offset + length;
  const unsigned char* extra = p + kLocalBytes + name_length;
  header.zip64 = has_zip64_extra(extra, extra_length);
  // A local header has no offset field, hence the null pointer.
  if (!widen(extra, extra_length, header.size, header.compressed_size, nullptr)) {
    fail(error, "zip64 field missing in the local header at " + std::to_string(offset));
    return std::nullopt;
  }
  return header;
}

std::optional<LocalHeader> read_local_header(int file, std::uint64_t offset, std::uint64_t file_size,
                                             std::string* error, std::uint64_t base) {
  const Source fd{file, base};
  Bytes bytes;
  // The first read fetches only the fixed part, because the full length is known only from it. The
  // signature is checked before those length fields are used.
  if (!read_at(fd, file_size, offset, kLocalBytes, bytes) || u32(bytes.data()) != kLocalSignature) {
    fail(error, "no local header at " + std::to_string(offset));
    return std::nullopt;
  }
  if (!read_at(fd, file_size, offset, local_header_length(bytes.data()), bytes)) {
    fail(error, "local header cut off at " + std::to_string(offset));
    return std::nullopt;
  }
  return parse_local_header(bytes.data(), bytes.size(), offset, error);
}

// The signature is optional, so the length is 12 or 16 bytes, and 20 or 24 with zip64, where both
// sizes take 8 bytes instead of 4. Too few bytes give nullopt.
std::optional<DataDescriptor> parse_data_descriptor(const unsigned char* p, std::size_t available, bool zip64) {
  DataDescriptor descriptor;
  const std::size_t signature = available >= 4 && u32(p) == kDescriptorSignature ? 4 : 0;
  descriptor.length = signature + 4 + (zip64 ? 16 : 8);
  if (available < descriptor.length) return std::nullopt;
  p += signature;
  descriptor.crc = u32(p);
  descriptor.compressed_size = zip64 ? u64(p + 4) : u32(p + 4);
  descriptor.size = zip64 ? u64(p + 12) : u32(p + 8);
  return descriptor;
}

bool is_link(const CentralRecord& record) {
  // The upper byte of made_by names the system that wrote the entry. Only for Unix do the upper 16
  // bits of the attributes hold a file mode: 0xa1ff0000 gives 0xa1ff, a symbolic link.
  return (record.made_by >> 8) == kUnixSystem && S_ISLNK(static_cast<mode_t>(record.external_attributes >> 16));
}

bool local_matches_central(const LocalHeader& local, const CentralRecord& central) {
  if (local.method != central.method) return false;
  // From here on the local checksum and sizes are not compared, and the method alone has decided.
  if (local.sizes_follow()) return true;
  return local.crc == central.crc && local.size == central.size &&
         local.compressed_size == central.compressed_size;
}

}  // namespace platform::zip_bounds
