/*
 * Builds zip files that test how an extractor handles bad input, one for each kind and top folder,
 * and reuses them afterwards. libzip first writes an archive with two folders, a track and
 * whatever entry the kind calls for; then damage() patches the finished bytes for the kinds that
 * need invalid ones, and a rename puts the result in place. The patches find entries by index, so
 * they depend on the order in which write_archive adds them. One mutex covers the whole build, so
 * simultaneous requests for the same archive build it once.
 */
#include "school-server/hostile_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace school_server {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTrack = "faixa de teste: estes bytes nao sao audio de verdade\n";
constexpr std::string_view kOutside = "este arquivo nao deveria existir fora da pasta\n";
constexpr std::string_view kLinkTarget = "../../../../../../etc";
constexpr int kOverlapEntries = 100;
constexpr std::size_t kOverlapBytes = 1 << 20;
constexpr std::size_t kZerosBytes = 32 << 20;
constexpr std::uint32_t kSizeLie = 100;

// Bytes that no compressor shrinks.
std::string noise(std::size_t size) {
  std::string bytes(size, '\0');
  // The xorshift steps below would turn a zero state into zero forever, so the start must be
  // nonzero. As it is fixed, the bytes are the same at each run.
  std::uint32_t state = 2463534242u;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state);
  }
  return bytes;
}

// The name starts the archive's file name, so each kind needs its own, or one kind would be
// answered with the file kept for another.
std::string_view swap_name(SwapKind kind) {
  switch (kind) {
    case SwapKind::Climb: return "climb";
    case SwapKind::Absolute: return "absolute";
    case SwapKind::Link: return "link";
    case SwapKind::Corrupt: return "corrupt";
    case SwapKind::Truncated: return "truncated";
    case SwapKind::Overlap: return "overlap";
    case SwapKind::Ratio: return "ratio";
    case SwapKind::SizeLie: return "size-lie";
  }
  return "climb";
}

zip_int64_t add_bytes(zip_t* zip, const std::string& name, std::string_view bytes,
                      zip_int32_t method = ZIP_CM_STORE) {
  // The final 0 leaves the bytes in the caller's ownership; libzip will not free them.
  zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  if (!source) return -1;
  zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // zip_file_add takes over the source only when it succeeds, so after a failure it must be
    // freed here.
    zip_source_free(source);
    return -1;
  }
  zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0);
  return index;
}

// The bytes the entries point at; libzip reads them when the archive is closed.
struct Payload {
  std::string noise = {};
  std::string zeros = {};
};

bool add_hostile_entry(zip_t* zip, SwapKind kind, const std::string& top, Payload& payload) {
  switch (kind) {
    case SwapKind::Climb: return add_bytes(zip, top + "/../../fora-da-raiz.txt", kOutside) >= 0;
    case SwapKind::Absolute:
      return add_bytes(zip, "/tmp/school-server-fora-da-raiz.txt", kOutside) >= 0;
    case SwapKind::Link: {
      zip_int64_t index = add_bytes(zip, top + "/Lição 1/atalho", kLinkTarget);
      if (index < 0) return false;
      // For Unix entries the upper 16 bits of the external attributes hold the file mode. S_IFLNK
      // there makes the entry a symbolic link, and its content, kLinkTarget, becomes the path it
      // points to.
      zip_uint32_t attributes = static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16;
      return zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0,
                                              ZIP_OPSYS_UNIX, attributes) == 0;
    }
    case SwapKind::Overlap: {
      // Empty entries now; damage() points their central records at the first one's data.
      payload.noise = noise(kOverlapBytes);
      if (add_bytes(zip, top + "/Lição 1/Faixa 02.ogg", payload.noise) < 0) return false;
      // i runs from 3 to 101, which adds 99 empty entries; with "Faixa 02" that makes the 100 of
      // kOverlapEntries.
      for (int i = 3; i < kOverlapEntries + 2; ++i) {
        if (add_bytes(zip, top + "/Lição 1/Faixa " + std::to_string(i) + ".ogg", "") < 0) return false;
      }
      return true;
    }
    case SwapKind::Ratio:
    case SwapKind::SizeLie:
      payload.zeros.assign(kZerosBytes, '\0');
      return add_bytes(zip, top + "/Lição 1/Faixa 02.ogg", payload.zeros, ZIP_CM_DEFLATE) >= 0;
    case SwapKind::Corrupt:
    case SwapKind::Truncated: return true;
  }
  return true;
}

bool write_archive(const fs::path& path, SwapKind kind, const std::string& top) {
  // Must outlive zip_close at the end, because the entries only point into it. As a local of
  // add_hostile_entry it would be gone before libzip reads it.
  Payload payload;
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  bool ok = zip_dir_add(zip, (top + "/").c_str(), ZIP_FL_ENC_UTF_8) >= 0 &&
            zip_dir_add(zip, (top + "/Lição 1/").c_str(), ZIP_FL_ENC_UTF_8) >= 0 &&
            add_bytes(zip, top + "/Lição 1/Faixa 01.ogg", kTrack) >= 0 &&
            add_hostile_entry(zip, kind, top, payload);
  if (!ok) {
    zip_discard(zip);
    return false;
  }
  return zip_close(zip) == 0;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Zip numbers are little-endian, so the loop starts at the highest byte, at + 3: the bytes 64 00
// 00 00 (hex) give 100. Without the cast to unsigned char, a byte of 0x80 or more could be
// sign-extended over the bits already read.
std::uint32_t get_u32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void put_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The central file headers, in entry order (the entries' own data holds no such signature here).
std::vector<std::size_t> central_headers(const std::string& bytes) {
  // Searching the last MiB is enough, since the central directory lies at the end of the file and
  // has at most 103 short records here.
  std::vector<std::size_t> at;
  const std::size_t from = bytes.size() > (1u << 20) ? bytes.size() - (1u << 20) : 0;
  for (std::size_t p = bytes.find("PK\x01\x02", from); p != std::string::npos;
       p = bytes.find("PK\x01\x02", p + 4)) {
    at.push_back(p);
  }
  return at;
}

// Central record fields (APPNOTE 4.3.12) and the local header's size (4.3.7).
constexpr std::size_t kCrc = 16, kCompressed = 20, kSize = 24, kOffset = 42, kLocalSize = 22;

// Entries 4 onwards (after the two folders and the first track) take the first hostile entry's
// CRC, sizes and data.
void share_data(std::string& bytes, const std::vector<std::size_t>& central) {
  // Record 3 is "Faixa 02", with 1 MiB of stored data. Once its fields are copied, an extractor
  // that follows the records writes 100 MiB out of a file of little more than 1 MiB.
  const std::size_t first = central.at(3);
  for (std::size_t i = 4; i < central.size(); ++i) {
    for (std::size_t field : {kCrc, kCompressed, kSize, kOffset})
      put_u32(bytes, central[i] + field, get_u32(bytes, first + field));
  }
}

// The uncompressed size stands in both the central record and the local header, which is reached
// through the record's offset field. Both are set to 100 so that they agree, while the compressed
// size and the data stay as they were and still inflate to 32 MiB.
void lie_about_size(std::string& bytes, const std::vector<std::size_t>& central) {
  const std::size_t entry = central.at(3);
  put_u32(bytes, entry + kSize, kSizeLie);
  put_u32(bytes, get_u32(bytes, entry + kOffset) + kLocalSize, kSizeLie);
}

// Damages a valid archive after the fact, as a broken disk or transfer (or an attacker) would.
bool damage(const fs::path& path, SwapKind kind) {
  std::string bytes = read_file(path);
  if (kind == SwapKind::Overlap || kind == SwapKind::SizeLie) {
    const std::vector<std::size_t> central = central_headers(bytes);
    // Both patches use record 3, and at(3) would throw with fewer than four records.
    if (central.size() < 4) return false;
    if (kind == SwapKind::Overlap) share_data(bytes, central);
    else lie_about_size(bytes, central);
    return write_file(path, bytes);
  }
  // The record through which readers find the central directory stands at the very end of a zip,
  // so it is lost with the second half.
  if (kind == SwapKind::Truncated)
    return write_file(path, std::string_view(bytes).substr(0, bytes.size() / 2));
  // Climb, Absolute, Link and Ratio are complete as write_archive leaves them.
  if (kind != SwapKind::Corrupt) return true;
  // The track is stored, so its bytes appear as they are; changing one breaks its CRC.
  size_t at = bytes.find(kTrack);
  if (at == std::string::npos) return false;
  // Flips one bit of the first letter: "f" (0x66) becomes "F" (0x46). The length stays the same,
  // so the sizes and offsets still hold and only the CRC is wrong.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
  return write_file(path, bytes);
}

}  // namespace

std::optional<fs::path> hostile_archive(const fs::path& folder, SwapKind kind,
                                        const std::string& top) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  fs::path target = folder / (std::string(swap_name(kind)) + "-" + top + ".zip");
  // An existing file is taken as it is, so after a change to the building code the old files must
  // be deleted to be built anew.
  if (fs::exists(target)) return target;
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path partial = target;
  partial += ".part";
  // Both steps work on the ".part" file, so an interrupted build never stands under the final
  // name, where the check above would accept it.
  if (!write_archive(partial, kind, top) || !damage(partial, kind)) {
    fs::remove(partial, ec);
    return std::nullopt;
  }
  fs::rename(partial, target, ec);
  if (ec) return std::nullopt;
  return target;
}

}  // namespace school_server
