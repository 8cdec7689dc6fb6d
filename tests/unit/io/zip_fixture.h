#pragma once
// Builds real zip archives for the extraction tests with libzip's writer, hostile ones included:
// the writer stores any entry name and any external attributes it is given.

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace io_test {

struct ZipEntrySpec {
  std::string name;
  std::string content;        // ignored for folder entries (names ending in "/")
  bool link = false;          // stored as a UNIX symbolic link pointing at content
  bool store = true;          // stored uncompressed (else deflated)
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Bytes that deflate cannot shrink, the same for the same seed.
inline std::string incompressible(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state);
  }
  return bytes;
}

inline void write_zip(const std::string& path, const std::vector<ZipEntrySpec>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open for writing failed");
  for (const ZipEntrySpec& entry : entries) {
    zip_int64_t index = -1;
    if (!entry.name.empty() && entry.name.back() == '/') {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The writer reads the bytes when the archive is closed; entries outlives that.
      zip_source_t* source =
          zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) zip_source_free(source);
      if (index >= 0) {
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 entry.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
      }
    }
    if (index < 0) throw std::runtime_error("cannot add " + entry.name + ": " + zip_strerror(archive));
    if (entry.link) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                       ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

// Offsets of the central directory's file headers in a whole archive's bytes, in entry order.
inline std::vector<std::size_t> central_headers(const std::string& bytes) {
  std::vector<std::size_t> at;
  for (std::size_t p = bytes.find("PK\x01\x02"); p != std::string::npos;
       p = bytes.find("PK\x01\x02", p + 4)) {
    at.push_back(p);
  }
  return at;
}

inline std::uint32_t get_u32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

inline void put_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Field offsets inside the records (APPNOTE 4.3.7 and 4.3.12).
inline constexpr std::size_t kLocalSizeField = 22;
inline constexpr std::size_t kCentralSizeField = 24;
inline constexpr std::size_t kCentralOffsetField = 42;

}  // namespace io_test
