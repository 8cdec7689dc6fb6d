/*
 * Holds a body's file behind one descriptor, which stays -1 until the first write() or finish()
 * calls open(). Errors pass through fail(), which turns errno into the message. No write() may
 * follow finish(): it would open the path again and, with keep_ at 0, empty it.
 */
#include "platform/net/file_sink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::net::detail {

FileSink::~FileSink() { abandon(); }

bool FileSink::open() {
  if (keep_ == 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd_ >= 0 || fail("cannot open file");
  }
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) return fail("cannot open file");
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return fail("cannot read file");
  // Fewer bytes than the resume asks for would leave a hole in the file.
  if (static_cast<std::uint64_t>(info.st_size) < keep_) {
    errno = EINVAL;
    return fail("file shorter than the resumed offset");
  }
  const auto offset = static_cast<off_t>(keep_);
  // Truncating does not move the write position, still 0 here: with keep_ 1000 and a file of 1500
  // bytes, the last 500 go and the seek puts the next write at 1000.
  if (::ftruncate(fd_, offset) != 0 || ::lseek(fd_, offset, SEEK_SET) != offset) return fail("cannot resume file");
  return true;
}

bool FileSink::write(const char* data, std::size_t size) {
  if (fd_ < 0 && !open()) return false;
  while (size > 0) {
    const auto written = ::write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return fail("cannot write file");
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FileSink::finish() {
  if (fd_ < 0 && !open()) return false;
  const int fd = fd_;
  // Cleared before closing, so that abandon() cannot close the same number again, even after a
  // failed close.
  fd_ = -1;
  return ::close(fd) == 0 || fail("cannot close file");
}

void FileSink::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool FileSink::fail(const char* what) {
  no_space_ = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
  error_ = std::string(what) + ": " + std::strerror(errno);
  return false;
}

}  // namespace platform::net::detail
