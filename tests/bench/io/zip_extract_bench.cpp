// Zip extraction against `unzip -q -o` on a 200 MB archive of 300 incompressible stored entries,
// and the peak memory of one extraction above the process's idle size (measured in a child
// process so that nothing else in this process shares the figure).
//
// The archive is built once and cached in $TMPDIR/estante-io-bench. Prints "name: value unit".

#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/zip_extract.h"

namespace {
namespace fs = std::filesystem;

constexpr int kEntries = 300;
constexpr std::uint64_t kArchiveBytes = 200ull * 1000 * 1000;
// Integer division gives 666,666 bytes an entry, 200 bytes short of the total over 300 entries;
// the zip headers more than make that up, so the finished file passes the size check in
// cached_archive().
constexpr std::uint64_t kEntryBytes = kArchiveBytes / kEntries;
// An odd count, so median() returns a true middle value.
constexpr int kRounds = 5;

// Fills the string from a xorshift generator, so the same seed gives the same bytes on each build.
std::string incompressible(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  // The + 1 keeps seed 0 from producing a zero state, which xorshift could not leave.
  std::uint64_t state = 0x9E3779B97F4A7C15ull * (seed + 1);
  // Whole 8-byte words only: of 666,666 bytes the last 2 stay zero.
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::copy_n(reinterpret_cast<const char*>(&state), 8, bytes.data() + i);
  }
  return bytes;
}

// Builds under a ".part" name and renames at the end, so an interrupted build does not leave a
// half-written file where cached_archive() looks.
void build_archive(const fs::path& path) {
  const fs::path partial = path.string() + ".part";
  int error = 0;
  zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + partial.string());
  std::vector<std::string> contents;  // the writer reads them at zip_close
  // Reserving up front keeps the strings in place while libzip holds pointers into them.
  contents.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    contents.push_back(incompressible(kEntryBytes, static_cast<std::uint32_t>(i)));
    // Twenty tracks to a folder: track 45 goes into licao2.
    const std::string name = "modulo9/licao" + std::to_string(i / 20) + "/faixa" +
                             std::to_string(i) + ".mp3";
    // The final 0 tells libzip not to free the buffer; contents keeps ownership.
    zip_source_t* source = zip_source_buffer(archive, contents.back().data(), kEntryBytes, 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
    if (index < 0) throw std::runtime_error("cannot add " + name);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // The data is written here, so contents must still be alive and the rename has to wait for
  // success.
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + partial.string());
  fs::rename(partial, path);
}

fs::path cached_archive() {
  const fs::path folder = fs::temp_directory_path() / "estante-io-bench";
  fs::create_directories(folder);
  const fs::path path = folder / "modulo9-200mb.zip";
  if (!fs::exists(path) || fs::file_size(path) < kArchiveBytes) build_archive(path);
  return path;
}

double milliseconds(const std::function<void()>& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy. The list must not be empty; five values give index 2.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void extract_with_platform(const fs::path& archive, const fs::path& output) {
  platform::ZipCounters counters;
  std::string error;
  if (platform::extract_zip(archive, output, counters, &error) != platform::ZipResult::Ok) {
    throw std::runtime_error("extract_zip failed: " + error);
  }
}

void extract_with_unzip(const fs::path& archive, const fs::path& output) {
  // -o overwrites without asking, so unzip cannot stop at a prompt.
  const std::string command = "unzip -q -o '" + archive.string() + "' -d '" + output.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("unzip failed");
}

// Takes the field name without its colon; std::stol skips the padding and stops before the unit.
// Returns -1 when the field is absent.
long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

// Runs one extraction in a child process; returns its peak resident size above its idle size.
double peak_mib_above_idle(const fs::path& archive, const fs::path& output) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark restarts from here
    // Read after the reset and before the extraction, so the difference covers the extraction
    // alone.
    const long idle = status_kib("VmRSS");
    long above = -1;
    try {
      extract_with_platform(archive, output);
      above = status_kib("VmHWM") - idle;
    } catch (...) {
    }
    // A failed extraction still sends its -1, which the parent turns into an exception.
    const ssize_t written = write(pipe_ends[1], &above, sizeof above);
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run or be flushed twice.
    _exit(written == sizeof above ? 0 : 1);
  }
  // With the parent's write end closed, read() returns 0 if the child dies before writing, instead
  // of blocking.
  close(pipe_ends[1]);
  long above = -1;
  const ssize_t got = read(pipe_ends[0], &above, sizeof above);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != sizeof above || above < 0) throw std::runtime_error("measuring child failed");
  return static_cast<double>(above) / 1024.0;
}

}  // namespace

int main() {
  try {
    const fs::path archive = cached_archive();
    // The process id keeps the output of simultaneous runs apart.
    const fs::path work = fs::temp_directory_path() / ("estante-io-bench-out-" + std::to_string(getpid()));
    const fs::path output = work / "R";
    std::vector<double> platform_ms;
    std::vector<double> unzip_ms;
    for (int round = -1; round < kRounds; ++round) {  // round -1 warms the caches
      // Each extraction starts without earlier output, and the removal stays outside the timed
      // job.
      fs::remove_all(output);
      const double ours = milliseconds([&] { extract_with_platform(archive, output); });
      fs::remove_all(output);
      const double theirs = milliseconds([&] { extract_with_unzip(archive, output); });
      if (round >= 0) {
        platform_ms.push_back(ours);
        unzip_ms.push_back(theirs);
      }
    }
    fs::remove_all(output);
    const double peak = peak_mib_above_idle(archive, output);
    fs::remove_all(work);
    const double ours = median(platform_ms);
    const double theirs = median(unzip_ms);
    std::printf("zip_extract_200mb_ms: %.1f ms\n", ours);
    std::printf("unzip_200mb_ms: %.1f ms\n", theirs);
    // Below 1 means extract_zip took less time than unzip.
    std::printf("zip_extract_ratio: %.2f\n", ours / theirs);
    std::printf("zip_extract_peak_mib_above_idle: %.1f MiB\n", peak);
    return 0;
  } catch (const std::exception& exception) {
    std::fprintf(stderr, "zip bench: %s\n", exception.what());
    return 1;
  }
}
