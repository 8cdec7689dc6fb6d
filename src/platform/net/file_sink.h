#pragma once
// Writes a download body straight into a file, chunk by chunk, so the body is never held in memory.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::net::detail {

class FileSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink();
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  // Creates or replaces the file on the first call. False on any error; error() says which.
  bool write(const char* data, std::size_t size);
  // Writes from byte `offset` of the existing file on (the bytes after it go), instead of
  // replacing it: a resumed download. Called before the first write.
  void keep_first(std::uint64_t offset) { keep_ = offset; }
  // Creates the file if nothing was written (an empty body) and closes it, reporting late errors.
  bool finish();
  // Closes without creating a file that was never opened.
  void abandon();

  const std::string& error() const { return error_; }
  // The last error was a lack of space (a full disk, a quota, the largest file size).
  bool no_space() const { return no_space_; }

 private:
  bool open();
  bool fail(const char* what);

  std::string path_;
  std::string error_;
  bool no_space_ = false;
  int fd_ = -1;
  std::uint64_t keep_ = 0;
};

}  // namespace platform::net::detail
