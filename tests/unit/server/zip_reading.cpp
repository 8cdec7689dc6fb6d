/*
 * Both readers open the caller's bytes afresh with libzip, copy what they need into standard types
 * and let the smart pointer discard the archive on return. An archive that fails to open leaves
 * that pointer empty, which each reader turns into nullopt before touching libzip again.
 */
#include "unit/server/zip_reading.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace server_test {
namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The zero argument leaves ownership of the buffer with the caller, so the bytes must outlive the
// returned Archive. A successful open takes over the source; after a failed one it must be freed
// here.
Archive open_bytes(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!zip && source) zip_source_free(source);
  zip_error_fini(&error);
  return Archive(zip, zip_discard);
}

}  // namespace

std::optional<std::vector<ZipEntry>> zip_entries(const std::string& bytes) {
  Archive zip = open_bytes(bytes);
  if (!zip) return std::nullopt;
  std::vector<ZipEntry> entries;
  zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_index(zip.get(), index, 0, &stat);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(zip.get(), index, 0, &system, &attributes);
    // UNIX archivers keep st_mode in the upper 16 bits: 0xA1FF0000 shifts down to octal 120777, a
    // link.
    bool link = system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
    entries.push_back({stat.name, stat.comp_method == ZIP_CM_STORE, link});
  }
  return entries;
}

std::optional<std::string> zip_entry(const std::string& bytes, const std::string& name) {
  Archive zip = open_bytes(bytes);
  if (!zip) return std::nullopt;
  zip_file_t* file = zip_fopen(zip.get(), name.c_str(), 0);
  if (!file) return std::nullopt;
  std::string content;
  char buffer[4096];
  zip_int64_t n = 0;
  while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
    content.append(buffer, static_cast<size_t>(n));
  zip_fclose(file);
  // The loop ends on 0 at the end and on -1 for an error, so partial content is dropped here.
  if (n < 0) return std::nullopt;
  return content;
}

std::vector<std::string> names_of(const std::vector<ZipEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

}  // namespace server_test
