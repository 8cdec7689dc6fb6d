#include "school-server/hostile_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>

namespace school_server {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTrack = "faixa de teste: estes bytes nao sao audio de verdade\n";
constexpr std::string_view kOutside = "este arquivo nao deveria existir fora da pasta\n";
constexpr std::string_view kLinkTarget = "../../../../../../etc";

std::string_view swap_name(SwapKind kind) {
  switch (kind) {
    case SwapKind::Climb: return "climb";
    case SwapKind::Absolute: return "absolute";
    case SwapKind::Link: return "link";
    case SwapKind::Corrupt: return "corrupt";
    case SwapKind::Truncated: return "truncated";
  }
  return "climb";
}

zip_int64_t add_bytes(zip_t* zip, const std::string& name, std::string_view bytes) {
  zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  if (!source) return -1;
  zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return -1;
  }
  zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  return index;
}

bool add_hostile_entry(zip_t* zip, SwapKind kind, const std::string& top) {
  switch (kind) {
    case SwapKind::Climb: return add_bytes(zip, top + "/../../fora-da-raiz.txt", kOutside) >= 0;
    case SwapKind::Absolute:
      return add_bytes(zip, "/tmp/school-server-fora-da-raiz.txt", kOutside) >= 0;
    case SwapKind::Link: {
      zip_int64_t index = add_bytes(zip, top + "/Lição 1/atalho", kLinkTarget);
      if (index < 0) return false;
      zip_uint32_t attributes = static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16;
      return zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0,
                                              ZIP_OPSYS_UNIX, attributes) == 0;
    }
    case SwapKind::Corrupt:
    case SwapKind::Truncated: return true;
  }
  return true;
}

bool write_archive(const fs::path& path, SwapKind kind, const std::string& top) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  bool ok = zip_dir_add(zip, (top + "/").c_str(), ZIP_FL_ENC_UTF_8) >= 0 &&
            zip_dir_add(zip, (top + "/Lição 1/").c_str(), ZIP_FL_ENC_UTF_8) >= 0 &&
            add_bytes(zip, top + "/Lição 1/Faixa 01.ogg", kTrack) >= 0 &&
            add_hostile_entry(zip, kind, top);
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

// Damages a valid archive after the fact, as a broken disk or transfer would.
bool damage(const fs::path& path, SwapKind kind) {
  std::string bytes = read_file(path);
  if (kind == SwapKind::Truncated)
    return write_file(path, std::string_view(bytes).substr(0, bytes.size() / 2));
  if (kind != SwapKind::Corrupt) return true;
  // The track is stored, so its bytes appear as they are; changing one breaks its CRC.
  size_t at = bytes.find(kTrack);
  if (at == std::string::npos) return false;
  bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
  return write_file(path, bytes);
}

}  // namespace

std::optional<fs::path> hostile_archive(const fs::path& folder, SwapKind kind,
                                        const std::string& top) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  fs::path target = folder / (std::string(swap_name(kind)) + "-" + top + ".zip");
  if (fs::exists(target)) return target;
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path partial = target;
  partial += ".part";
  if (!write_archive(partial, kind, top) || !damage(partial, kind)) {
    fs::remove(partial, ec);
    return std::nullopt;
  }
  fs::rename(partial, target, ec);
  if (ec) return std::nullopt;
  return target;
}

}  // namespace school_server
