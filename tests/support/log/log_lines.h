#pragma once
// Every log line written while a LogLines lives, from any thread: for tests of what the system
// logs and, above all, of what it never logs.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/log.h"

namespace test_support {

class LogLines {
 public:
  LogLines() {
    handle_ = platform::log::add_observer([this](platform::log::Level, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~LogLines() { platform::log::remove_observer(handle_); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // True when some line holds the text.
  bool mention(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  int handle_ = 0;
};

}  // namespace test_support
